#pragma once
// The game harness driven by a fuzz target instead of a test: one story per input,
// each on a fresh stage and storage directory. A harness expectation that fails
// on the way (a missing child, a fault the harness reports) stops the run as a
// crash, so the fuzzer keeps the input.
#include "FuzzInput.h"
#include "support/LoginSteps.h"

class GameStory : public LoginSteps {
  public:
    void TestBody() override {}

    template <class Steps> static void run(Steps steps) {
        {
            GameStory story;
            story.SetUp();
            steps(story);
            story.TearDown();
        }
        fuzz::expect(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(),
                     "the harness saw no failure");
    }

    // Answers the pending request with a text in which "{{rsn}}" stands for the
    // request's own number, so a saved reply is the newest whenever it is replayed.
    void answer(std::string text) {
        const std::string rsn = param("ssn");
        for (size_t at; (at = text.find("{{rsn}}")) != std::string::npos;)
            text.replace(at, 7, rsn);
        replyText(std::move(text));
    }

    using LoginSteps::advance;
    using LoginSteps::bootToLogin;
    using LoginSteps::pending;
    using LoginSteps::reply;
    using LoginSteps::server;
    using LoginSteps::setText;
    using LoginSteps::tap;
    using LoginSteps::task;
    using LoginSteps::toServerChoice;
};

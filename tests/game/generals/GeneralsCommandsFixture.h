#pragma once
// The generals model on a booted game, for the tests of its commands: general
// records put into the roster, the models the replies change, and a log of the
// notifications the test listens to.
#include <functional>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/JiangLingProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "support/GameHarness.h"

class GeneralsCommandsFixture : public GameHarness {
  protected:
    void start(std::vector<std::string> names, std::string as) {
        GameHarness::SetUp();
        boot();
        model = facade().retrieve<JiangLingProxy>();
        bag = facade().retrieve<BackageProxy>();
        user = facade().retrieve<UserInfoProxy>();
        status = facade().retrieve<StatusProxy>();
        ASSERT_TRUE(model && bag && user && status);
        heard = listen(std::move(names), std::move(as));
    }
    static rt::Json record(int gid, rt::Json extra) {
        rt::Json g{{"gid", gid}, {"px", gid}, {"tf", 11}, {"llcs", 0}, {"czzt2", 0}, {"czzt", 0}};
        g.update(extra);
        return g;
    }
    // A list, so that one general in braces is a list of one under every compiler.
    void roster(std::vector<rt::Json> generals) {
        model->updateGen({{"generals", rt::Json(std::move(generals))}});
    }
    rt::Json& rec(int gid) { return *model->getGenById(gid); }
    // Bodies heard under a name, in order.
    std::vector<rt::Json> bodies(const std::string& name) const {
        std::vector<rt::Json> out;
        for (const auto& h : heard->log)
            if (h.name == name) out.push_back(h.body);
        return out;
    }

    // A sender, the request it must send and the overlay kind it shows.
    struct SenderRow {
        std::function<void()> send;
        Expected request;
        int overlay;
    };
    // Sends each row's request, checks it and answers it with a refusal.
    void checkSenders(const std::vector<SenderRow>& rows) {
        for (const SenderRow& row : rows) {
            heard->log.clear();
            row.send();
            expectRequest(row.request);
            ASSERT_EQ(bodies(GameFacade::SHOW_LOADING).size(), 1u) << row.request.task;
            EXPECT_EQ(bodies(GameFacade::SHOW_LOADING)[0], row.overlay) << row.request.task;
            reply({{"status", 1000}});
        }
    }

    std::shared_ptr<JiangLingProxy> model;
    std::shared_ptr<BackageProxy> bag;
    std::shared_ptr<UserInfoProxy> user;
    std::shared_ptr<StatusProxy> status;
    std::shared_ptr<NotificationLog> heard;
};

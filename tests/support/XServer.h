#pragma once
// A private X server for one test: Xvfb picks a free display and names it once
// it accepts clients. Window tests start one when Xvfb is installed.
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class XServer {
  public:
    ~XServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x800x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

inline bool hasXvfb() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// Points the window system at a private X server when Xvfb is installed, else at
// the display there is. Gives false, with the reason, when no window can open.
inline bool useTestDisplay(XServer& x, std::string* reason) {
    if (hasXvfb()) {
        if (!x.start()) {
            *reason = "Xvfb did not start";
            return false;
        }
        setenv("DISPLAY", x.display().c_str(), 1);
    } else if (!std::getenv("DISPLAY")) {
        *reason = "neither DISPLAY nor Xvfb";
        return false;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

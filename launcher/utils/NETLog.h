#pragma once
// The debug net log: key-value pairs gathered and sent to a collector while the
// switch is on. The switch is off and nothing in the launcher turns it on.
#include <map>
#include <string>

#include "rt/Http.h"

class NETLog {
  public:
    static NETLog& getInstance();

    std::string Id;
    bool debug = false;
    std::string server;

    // true: GET; false: POST (the default).
    void setMode(bool get) { get_ = get; }
    bool isGet() const { return get_; }

    void push(const std::string& key, const std::string& value);
    void send();
    const std::map<std::string, std::string>& buffer() const { return buffer_; }

  private:
    NETLog() = default;
    bool get_ = false;
    std::map<std::string, std::string> buffer_;
    rt::HttpRequest request_;
};

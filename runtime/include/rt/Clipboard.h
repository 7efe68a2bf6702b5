#pragma once
// The system clipboard that text fields copy to, cut to and paste from. The window
// installs the window system's clipboard while it is open; tests install a fake
// (rt/testing/FakeClipboard.h); otherwise a clipboard of this process holds the text.
#include <string>

namespace rt {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Plain UTF-8 text; "" when the clipboard holds none.
    virtual std::string text() const = 0;
    virtual void setText(const std::string& utf8) = 0;

    static Clipboard& current();
    // Installs c (not owned; null restores the process's own) and gives back the
    // one it replaces (null for the process's own).
    static Clipboard* install(Clipboard* c);
};

} // namespace rt

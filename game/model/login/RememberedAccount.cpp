#include "model/login/RememberedAccount.h"

#include "rt/KeyValueStore.h"
#include "rt/SecretStore.h"

rt::Json RememberedAccount::read() {
    rt::KeyValueStore store(STORE);
    std::string zh = store.value(KEY_ZH);
    std::string stored = store.value(KEY_MM);
    std::string mm;
    // A protected value that does not open (damaged, another key) is no password:
    // it is never offered as a plain one.
    if (rt::SecretStore::looksProtected(stored)) {
        rt::SecretStore secrets;
        mm = secrets.open(stored).value_or("");
    } else {
        mm = stored; // an older record kept it plain; the next write protects it
    }
    return rt::Json{{"zh", zh}, {"mm", mm}};
}

void RememberedAccount::write(const std::string& zh, const std::string& mm) {
    rt::KeyValueStore store(STORE);
    store.set(KEY_ZH, zh);
    std::string kept;
    if (!mm.empty()) {
        rt::SecretStore secrets;
        // Without a key the password is not remembered rather than kept plain.
        if (auto sealed = secrets.protect(mm)) kept = sealed.value();
    }
    store.set(KEY_MM, kept);
    (void)store.flush();
}

void RememberedAccount::erase() {
    rt::KeyValueStore store(STORE);
    store.set(KEY_ZH, "");
    store.set(KEY_MM, "");
    (void)store.flush();
}

void RememberedAccount::changePassword(const std::string& zh, const std::string& newPassword) {
    rt::KeyValueStore store(STORE);
    if (store.value(KEY_ZH) != zh) return;
    write(zh, newPassword);
}

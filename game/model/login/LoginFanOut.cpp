/*
 * Copies the fields of a login or role-creation reply into the models that hold them. spread hands
 * the same reply to one filler after another, and a filler whose model cannot be retrieved leaves
 * its part out without stopping the others. Fields read behind a carries or present test keep
 * their earlier value when the test fails, while the rest are written on each call. pieces does
 * the same work for a bag and a generals list that come apart from the main record, and shares
 * wornItems with spread.
 */
#include "model/login/LoginFanOut.h"

#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/RenwuProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {

// One text per character (UTF-8 sequences kept whole).
Json characters(const std::string& text) {
    Json out = Json::array();
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0x41 takes 1 byte, 0xC3 takes 2, 0xE4
        // takes 3 and 0xF0 takes 4. A sequence cut off at the end of the text yields the bytes
        // that are left, because substr stops there.
        size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

void LoginFanOut::spread(const Json& reply, bool isLogin) {
    fillUser(reply);
    fillCity(reply);
    // A role creation fills the city messages here, a login at the very end, after the generals,
    // the worn items and the status; each path fills them once.
    if (!isLogin) fillCityMessages(reply);
    if (auto c = facade().retrieve<CityInfoProxy>()) {
        double ct = asNumber(reply, "ct");
        // Taken strictly between 0 and 6000: 5999 is stored, while 0, 6000 and a value that is no
        // number leave the earlier ct.
        if (ct > 0 && ct < 6000) c->ct = rt::toUint(ct);
    }
    fillQuests(reply);
    fillGame(reply);
    // A static member, so it is set without retrieving the model.
    if (carries(reply, "tgzd")) ChuangGuanProxy::tgzd = asInt(reply, "tgzd");
    if (auto g = facade().retrieve<JiangLingProxy>()) {
        g->lsdj = asNumber(reply, "lsdj");
        g->updateGen(reply);
    }
    if (isLogin && field(reply, "generals").is_array()) wornItems(field(reply, "generals"));
    if (auto s = facade().retrieve<StatusProxy>()) s->init(field(reply, "xwzt"));
    if (isLogin) fillCityMessages(reply);
}

void LoginFanOut::fillUser(const Json& reply) {
    auto u = facade().retrieve<UserInfoProxy>();
    if (!u) return;
    if (present(reply, "tqzzl")) u->tqzzl = asNumber(reply, "tqzzl");
    u->playerId = asUint(reply, "pid");
    u->nickname = asText(reply, "roleName");
    u->sex = asUint(reply, "sexId");
    u->level = asUint(reply, "level");
    u->setJunliang(asUint(reply, "jl"));
    u->jlsx = asUint(reply, "jlsx");
    u->jingyan = asUint(reply, "jy");
    u->xjjy = asUint(reply, "xjjy");
    u->yb = asUint(reply, "yb");
    u->yl = asUint(reply, "yp");
    u->tq = asUint(reply, "tq");
    u->setVipLevel(asInt(reply, "vip"));
    u->bxlist = asList(reply, "bxlist");
    u->ltjf = asInt(reply, "ltjf");
    u->lscc = asInt(reply, "lscc");
    u->qlcs = asInt(reply, "qlcs");
    u->frd = asInt(reply, "frd");
    if (carries(reply, "zc")) u->zc = asInt(reply, "zc");
    if (carries(reply, "zg")) u->zg = asInt(reply, "zg");
    if (present(reply, "tbycs")) u->tbycs = asInt(reply, "tbycs");
    u->juewei = asText(reply, "dqjw");
    u->jueweiNext = asText(reply, "xjjw");
    u->jwjc = asInt(reply, "dqjc");
    u->jwjcNext = asInt(reply, "xjjc");
    u->shengwang = asInt(reply, "swz");
    // Reads the level stored by setVipLevel above, so it must come after it. At level 0 the
    // earlier time text stays.
    if (u->vipLevel() != 0) u->vipLeftTime = asText(reply, "vTime");
    // The bag is filled inside the player's filler, so without a UserInfoProxy the bag gets
    // nothing from this reply either.
    if (auto b = facade().retrieve<BackageProxy>()) {
        if (present(reply, "list")) b->setList(field(reply, "list"));
        b->gs = asInt(reply, "bbgs");
    }
}

void LoginFanOut::fillCity(const Json& reply) {
    auto c = facade().retrieve<CityInfoProxy>();
    if (!c) return;
    c->qzcs = asInt(reply, "qzcs");
    c->qzyb = asUint(reply, "qzyb");
    c->qztq = asUint(reply, "qztq");
    c->jlsl = asInt(reply, "jlsl");
    c->kzwjsx = asInt(reply, "kzwjsx");
    c->ykjbrl = asUint(reply, "ykjbrl");
    c->dwsszl = asUint(reply, "dwsszl");
    c->tstj = asList(reply, "tstj");
    c->xjykjc = asUint(reply, "xjykjc");
    c->ykjc = asUint(reply, "ykjc");
    // Called once the fields above are set, so that it sees the values of this reply.
    c->updateYkrl();
}

void LoginFanOut::fillCityMessages(const Json& reply) {
    auto c = facade().retrieve<CityInfoProxy>();
    if (!c) return;
    // Cleared before the test, so a reply without messages leaves an empty list, not the messages
    // of an earlier one.
    c->xYMsgArr.clear();
    if (carries(reply, "msglist")) c->xYMsgArr = split(asText(reply, "msglist"), ';');
}

void LoginFanOut::fillQuests(const Json& reply) {
    auto q = facade().retrieve<RenwuProxy>();
    if (!q) return;
    q->dqhyd = asUint(reply, "dqhyd");
    q->djhyd = asList(reply, "djhyd");
    q->mbTitle = asText(reply, "mbTitle");
    // Stored as a list of single characters: "012" becomes "0", "1", "2".
    q->bxzt = characters(asText(reply, "bxzt"));
    q->mbtx = asText(reply, "mbiid");
}

void LoginFanOut::fillGame(const Json& reply) {
    if (auto g = facade().retrieve<GameProxy>()) {
        g->jltqhyp = asList(reply, "jltqhyp");
        g->jlhf = asInt(reply, "jlhf");
        g->sjclhl = asList(reply, "sjclhl");
        if (carries(reply, "hydyp")) g->hydyp = asUint(reply, "hydyp"); // else the price stays
        g->djtdjsx = asInt(reply, "djtdjsx");
        g->lddjsx = asInt(reply, "lddjsx");
        g->zljbxz = asInt(reply, "zljbxz");
        g->srvsj = asUint(reply, "srvsj");
        g->zllist = asList(reply, "zllist");
        g->tjhf = asText(reply, "tjhf");
        g->jcbl = asNumber(reply, "jcbl");
        g->jcblyb = asNumber(reply, "jcblyb");
        g->yjblyb = asNumber(reply, "yjblyb");
        g->jctqhf = asNumber(reply, "jctqhf");
        g->pyybhf = asList(reply, "pyybhf");
    }
    // Both are static and stand outside the block above, so they are set even without a GameProxy.
    // pfjl is replaced only together with pfdz.
    if (present(reply, "pfdz")) {
        GameProxy::pfdz = asText(reply, "pfdz");
        GameProxy::pfjl = asList(reply, "pfjl");
    }
}

void LoginFanOut::wornItems(const Json& generalsList) {
    // pieces passes its list in unchecked, so a generals piece that did not arrive ends here.
    if (!generalsList.is_array()) return;
    auto b = facade().retrieve<BackageProxy>();
    if (!b) return;
    for (const auto& general : generalsList)
        for (const char* slot : {"zb1", "zb2", "zb3", "zb4"})
            b->addBaseRecord(field(general, slot));
}

void LoginFanOut::pieces(Json bagPiece, Json generalsPiece) {
    // Must run before generalsPiece is moved into the reply below; after that there would be no
    // list left to read the worn items from.
    wornItems(generalsPiece);
    // A piece that did not arrive leaves its record as it was.
    if (bagPiece.is_object() || bagPiece.is_array()) {
        // Only the values that are records are items; they move into the bag.
        Json items = Json::array();
        // The number of entries is an upper bound for the items kept, so the list does not grow
        // again while it is filled. The array inside is reached by get_ref because the JSON value
        // itself offers no reserve.
        items.get_ref<Json::array_t&>().reserve(bagPiece.size());
        for (auto& item : bagPiece)
            if (item.is_object()) items.push_back(std::move(item));
        // An empty list or object counts as a piece that arrived, and replaces the bag's list with
        // an empty one.
        if (auto b = facade().retrieve<BackageProxy>()) b->setList(std::move(items));
    }
    if (generalsPiece.is_array())
        if (auto g = facade().retrieve<JiangLingProxy>()) {
            // updateGen takes a whole reply, as in spread, so the bare list is wrapped under the
            // "generals" key first.
            Json reply = Json::object();
            reply["generals"] = std::move(generalsPiece);
            g->updateGen(std::move(reply));
        }
}

/*
 * Gives the screens and the code that stores server replies a common set of event names; it holds
 * text only, with no methods and no per-object state. A sender raises one of these strings and a
 * listener waits for the same one, so the two meet when the contents are equal, whatever the
 * constant is called. No two constants hold the same text, so a value picks out one notification.
 * Several values are the opening part of a longer one, and some differ only in case or by a
 * letter, so a match has to cover the whole string exactly.
 */
#pragma once
// Names of the notifications that tell the screens a server reply has been stored.
// Routing is by value, and a few values differ from their names, so every value
// here is part of the interface (announcement links can raise any of them).
#include <string>

// The members are inline, so the files that include this header share one definition of each and
// no .cpp has to define them. They are std::string objects, which cannot serve as case labels in a
// switch; choosing between them takes a comparison or a map lookup. A new entry needs a text that
// no other entry has, otherwise raising one would also reach the listeners of the other.
class ReceiveServerEvent {
  public:
    // Alerts and login
    static inline const std::string RECEIVE_ERROR_TIP = "RECEIVE_ERROR_TIP";
    static inline const std::string RECEIVE_UNIT_LOGIN = "RECEIVE_UNIT_LOGIN";
    // City
    static inline const std::string RECEIVE_GET_CITY_INFO = "RECEIVE_GET_CITY_INFO";
    static inline const std::string RECEIVE_OBJ_UPGRADE = "RECEIVE_OBJ_UPGRADE";
    static inline const std::string RECEIVE_LEVY_RESOURCE = "RECEIVE_LEVY_RESOURCE";
    // Generals: roster and tavern
    static inline const std::string RECEIVE_GET_GENERAL_TABLE_DATA = "RECEIVE_GET_GENERAL_TABLE_DATA";
    static inline const std::string RECEIVE_GET_HIRE_GENERAL_INFO = "RECEIVE_GET_HIRE_GENERAL_INFO";
    static inline const std::string RECEIVE_SET_GENERAL_NUMBER = "RECEIVE_SET_GENERAL_NUMBER";
    static inline const std::string RECEIVE_RECRUIT_GENERAL = "RECEIVE_RECRUIT_GENERAL";
    // Sharing the words HIRE_GENERAL with RECEIVE_GET_HIRE_GENERAL_INFO does not link the two. A
    // screen that must react to both has to listen for both.
    static inline const std::string RECEIVE_QUICK_UPDATE_HIRE_GENERAL = "RECEIVE_QUICK_UPDATE_HIRE_GENERAL";
    static inline const std::string RECEIVE_QUICK_ADD_TROOPS = "RECEIVE_QUICK_ADD_TROOPS";
    static inline const std::string RECEIVE_FIRE_GENERAL = "RECEIVE_FIRE_GENERAL";
    // Seasoning with friends
    static inline const std::string RECEIVE_CULTIVATE_GENERAL = "RECEIVE_CULTIVATE_GENERAL";
    static inline const std::string RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE =
        "RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE";
    // The value starts with SEND_ although the name starts with RECEIVE_. A listener given the
    // name typed out as a literal would wait for a text that no constant here holds, so refer to
    // the constant.
    static inline const std::string RECEIVE_CULTIVATE_FRIEND_LIST = "SEND_CULTIVATE_FRIEND_LIST";
    static inline const std::string RECEIVE_CANCEL_CULTIVATE = "RECEIVE_CANCEL_CULTIVATE";
    static inline const std::string RECEIVE_START_CULTIVATE_GENERAL = "RECEIVE_START_CULTIVATE_GENERAL";
    static inline const std::string RECEIVE_START_PAY_CULTIVATE_GENERAL =
        "RECEIVE_START_PAY_CULTIVATE_GENERAL";
    static inline const std::string RECEIVE_CULTIVATE_COLDTIME = "RECEIVE_CULTIVATE_COLDTIME";
    // CLEAN_ sits in the middle, so this is not an extension of RECEIVE_CULTIVATE_COLDTIME, and
    // neither text contains the other.
    static inline const std::string RECEIVE_CULTIVATE_CLEAN_COLDTIME = "RECEIVE_CULTIVATE_CLEAN_COLDTIME";
    // Attack
    static inline const std::string RECEIVE_ATTACK_MONSTER = "RECEIVE_ATTACK_MONSTER";
    // Friends and gifts
    static inline const std::string RECEIVE_GIVE_GIFT_TO_FRIEND = "RECEIVE_GIVE_GIFT_TO_FRIEND";
    static inline const std::string RECEIVE_ROB = "RECEIVE_ROB";
    static inline const std::string RECEIVE_GET_FRIEND_LIST = "RECEIVE_GET_FRIEND_LIST";
    // NEIBOR is part of the value, while RECEIVE_GET_NEIGHBOR_LIST further down spells the word
    // NEIGHBOR. Making the spellings agree would change the interface.
    static inline const std::string RECEIVE_GET_SEARCH_NEIBOR_LIST = "RECEIVE_GET_SEARCH_NEIBOR_LIST";
    static inline const std::string RECEIVE_GET_BLACK_LIST = "RECEIVE_GET_BLACK_LIST";
    static inline const std::string RECEIVE_DELETE_FRIEND = "RECEIVE_DELETE_FRIEND";
    static inline const std::string RECEIVE_GET_VIPINFO = "RECEIVE_GET_VIPINFO";
    static inline const std::string RECEIVE_OPEN_BOX = "RECEIVE_OPEN_BOX";
    // Market exchange
    static inline const std::string RECEIVE_EXCHANGE = "receive exchange";
    // Occupation and rescue
    static inline const std::string RECEIVE_OCCUPY_INFO = "r occupy info";
    // In most of this group RECEIVE_ shrinks to "r" and the underscores become spaces, giving "r
    // set occupy" here. The spaces belong to the text: splitting the value at the first one would
    // leave just "r", which matches nothing.
    static inline const std::string RECEIVE_SET_OCCUPY = "r set occupy";
    static inline const std::string RECEIVE_CANCEL_OCCUPY = "r cancel occupy";
    static inline const std::string RECEIVE_CANCEL_ZHANLING = "r cancel zhanling";
    // The digits follow directly, with no space or underscore. The 17 characters of "r cancel
    // zhanling" open this 21-character value, so a prefix test for the shorter one would catch
    // both.
    static inline const std::string RECEIVE_CANCEL_ZHANLING_1002 = "r cancel zhanling1002";
    // These 8 characters also open "r occupy info", the value of RECEIVE_OCCUPY_INFO, so the two
    // are told apart only by comparing whole strings.
    static inline const std::string RECEIVE_OCCUPY = "r occupy";
    static inline const std::string RECEIVE_ZI_JIU = "r zi jiu";
    static inline const std::string RECEIVE_JIU_BR = "r jiu br";
    // The value starts with "s", not the "r" of its neighbours, so it cannot be worked out from
    // the pattern of the group.
    static inline const std::string RECEIVE_SET_XY = "s xy";
    static inline const std::string RECEIVE_PROFIT = "r pt";
    // The name has a mixed-case All, which must be typed that way to compile, and the value is one
    // word without spaces.
    static inline const std::string RECEIVE_All_GEN_ZL_INFO = "ragzli";
    // From the short phrases above, the values return here to repeating their names in capitals.
    static inline const std::string RECEIVE_CAI_KUANG = "RECEIVE_CAI_KUANG";
    // Shop and bag
    static inline const std::string RECEIVE_BUY_TOOL = "RECEIVE_BUY_TOOL";
    static inline const std::string RECEIVE_ST_LIST = "RECEIVE_ST_LIST";
    static inline const std::string RECEIVE_BKG_LIST = "RECEIVE_BKG_LIST";
    static inline const std::string RECEIVE_BKG_KR = "RECEIVE_BKG_KR";
    static inline const std::string RECEIVE_SOLD_TOOL = "RECEIVE_SOLD_TOOL";
    // Training grounds and equipment
    static inline const std::string RECEIVE_GET_WJXLINFO = "RECEIVE_GET_WJXLINFO";
    static inline const std::string RECEIVE_WJXL = "RECEIVE_WJXL";
    // RECEIVE_WJXL is the start of this text, so the two need a full comparison to stay separate.
    static inline const std::string RECEIVE_WJXL_COMPLETE = "RECEIVE_WJXL_COMPLETE";
    static inline const std::string RECEIVE_JLCZ = "RECEIVE_JLCZ";
    static inline const std::string RECEIVE_QX_JLCZ = "RECEIVE_QX_JLCZ";
    // A refused save has its own text, RECEIVE_JL_ZB_REFUSED, which begins with this one.
    // Listening here alone does not catch the refusal, so a screen that must recover from it has
    // to register for that name too.
    static inline const std::string RECEIVE_JL_ZB = "RECEIVE_JL_ZB";
    // Stage campaign
    static inline const std::string RECEIVE_CG_INFO = "RECEIVE_CG_INFO";
    static inline const std::string RECEIVE_XG_INFO = "RECEIVE_XG_INFO";
    static inline const std::string RECEIVE_XGGW_INFO = "RECEIVE_XGGW_INFO";
    static inline const std::string RECEIVE_EXIT_CG = "RECEIVE_EXIT_CG";
    static inline const std::string RECEIVE_USED_JHL = "RECEIVE_USED_JHL";
    static inline const std::string RECEIVE_USED_ZDHL = "RECEIVE_USED_ZDHL";
    // Lottery
    static inline const std::string CHOUJIANG_INFO = "CHOUJIANG_INFO";
    // The lottery names carry no RECEIVE_ prefix, in name or value. A filter that accepted only
    // texts starting with RECEIVE_ would drop them, along with the blacksmith's.
    static inline const std::string LATE_CHOUJIANG = "LATE_CHOUJIANG";
    // The underscore splits the word here but not in CHOUJIANG_INFO or LATE_CHOUJIANG, so this
    // text is not a part of either.
    static inline const std::string CHOU_JIANG = "CHOU_JIANG";
    // Blacksmith
    static inline const std::string QH_INFO = "QX_INFO";
    // This value equals its name, unlike QH_INFO just above, whose text is "QX_INFO". A link that
    // spelled out QH_INFO would match no constant here.
    static inline const std::string QIANGHUA_ZB = "QIANGHUA_ZB";
    static inline const std::string DZ_INFO = "DZ_INFO";
    static inline const std::string DUANZHAO_ZB = "DUANZHAO_ZB";
    static inline const std::string FENJIE_ZB = "FENJIE_ZB";
    static inline const std::string BUQI_CAILIAO = "BUQI_CAILIAO";
    // Training slots
    static inline const std::string RECEIVE_KAIQI_XUNLIANWEI = "RECEIVE_KAIQI_XUNLIANWEI";
    static inline const std::string RECEIVE_NOW_XUNLIANWEI = "RECEIVE_NOW_XUNLIANWEI";
    // Neighbours
    static inline const std::string RECEIVE_GET_NEIGHBOR_LIST = "RECEIVE_GET_NEIGHBOR_LIST";
    static inline const std::string RECEIVE_BE_MY_FRIEND = "RECEIVE_BE_MY_FRIEND";
    static inline const std::string RECEIVE_ASKFOR_GIFT_OK = "RECEIVE_ASKFOR_GIFT_OK";
    // Fusion
    static inline const std::string RECEIVE_GET_JLHC_INFO = "RECEIVE_GET_JLHC_INFO";
    static inline const std::string RECEIVE_JLHC_OK = "RECEIVE_JLHC_OK";
    // Gift packs
    static inline const std::string RECEIVE_LINGQULIBAO = "RECEIVE_LINGQULIBAO";
    // Letters, board, treasure hunt, defence
    static inline const std::string RECEIVE_DAILY_LIST = "RECEIVE_DAILY_LIST";
    static inline const std::string RECEIVE_MESSAGE_LIST = "RECEIVE_MESSAGE_LIST";
    // SEND_ stands in both name and value here, but only in the value of
    // RECEIVE_CULTIVATE_FRIEND_LIST, so the prefix says nothing reliable about an entry.
    static inline const std::string SEND_MESSAGE = "SEND_MESSAGE";
    static inline const std::string RECEIVE_TANBAO_XINXI = "RECEIVE_TANBAO_XINXI";
    // These 14 characters open RECEIVE_TANBAO_XINXI as well, so a prefix test would answer to
    // both.
    static inline const std::string RECEIVE_TANBAO = "RECEIVE_TANBAO";
    static inline const std::string RECEIVE_AGREE_PRACTICE = "RECEIVE_AGREE_PRACTICE";
    static inline const std::string DEL_LETTERS = "DEL_LETTERS";
    // The text ends in GIF, while RECEIVE_ASKFOR_GIFT_OK spells GIFT. Adding the T to the value
    // would cut off links that use the present text.
    static inline const std::string AGREE_GIF = "AGREE_GIF";
    static inline const std::string TAKE_GIF = "TAKE_GIF";
    static inline const std::string AGREE_HAOYOU = "AGREE_HAOYOU";
    static inline const std::string SET_FANGSHOU_CELUE = "SET_FANGSHOU_CELUE";
    // Items and one general
    static inline const std::string COMBINE_TOOLS = "COMBINE_TOOLS";
    static inline const std::string USE_TOOLS = "USE_TOOLS";
    static inline const std::string GET_ONE_GENERAL_DATA = "GET_ONE_GENERAL_DATA";
    // Skills
    static inline const std::string RECEIVE_SEND_FORGET_SKILL = "RECEIVE_SEND_FORGET_SKILL";
    static inline const std::string RECEIVE_GET_UPGRADE_SKILL = "RECEIVE_GET_UPGRADE_SKILL";
    // The first 25 characters are the whole of RECEIVE_GET_UPGRADE_SKILL; only the closing _INFO
    // separates the two.
    static inline const std::string RECEIVE_GET_UPGRADE_SKILL_INFO = "RECEIVE_GET_UPGRADE_SKILL_INFO";
    static inline const std::string RECEIVE_GET_SKILL_INFO = "RECEIVE_GET_SKILL_INFO";
    // Arena
    static inline const std::string DA_LEI_TAT = "DA_LEI_TAT";
    static inline const std::string RECEIVE_GET_LEITAI_INFO = "RECEIVE_GET_LEITAI_INFO";
    static inline const std::string RECEIVE_GET_LEITAI_PAIHANG = "RECEIVE_GET_LEITAI_PAIHANG";
    static inline const std::string RECEIVE_GET_LEITAI_TOP100 = "RECEIVE_GET_LEITAI_TOP100";
    static inline const std::string RECEIVE_TISHENG_JUEWEI = "RECEIVE_TISHENG_JUEWEI";
    static inline const std::string RECEIVE_DUIHUAN_XUANTIE = "RECEIVE_DUIHUAN_XUANTIE";
    // The one value in the arena group that is not its own name: links must carry
    // RECEIVE_LEITAI_MCD.
    static inline const std::string MIAO_LEITAI_CD = "RECEIVE_LEITAI_MCD";
    static inline const std::string SHUAXIN_LEITAI_DUISHOU = "SHUAXIN_LEITAI_DUISHOU";
    static inline const std::string GET_LEITAI_ZHENRONG = "GET_LEITAI_ZHENRONG";
    // Intelligence
    static inline const std::string RECEIVE_JUNQING = "RECEIVE_JUNQING";
    // Account screens
    static inline const std::string RECEIVE_AD_REGIST = "RECEIVE_AD_REGIST";
    // Distinct from RECEIVE_UNIT_LOGIN near the top, so a listener for one login is not called for
    // the other.
    static inline const std::string RECEIVE_AD_LOGIN = "RECEIVE_AD_LOGIN";
    static inline const std::string RECEIVE_AD_EDIT_PASSWORD = "RECEIVE_AD_EDIT_PASSWORD";
    static inline const std::string RECEIVE_AD_EDIT_PHONENO = "RECEIVE_AD_EDIT_PHONENO";
    static inline const std::string RECEIVE_AD_GET_VALIDATECODE = "RECEIVE_AD_GET_VALIDATECODE";
    static inline const std::string RECEIVE_AD_RESET_PASSWORD = "RECEIVE_AD_RESET_PASSWORD";
    // Resource points and contested sites
    static inline const std::string RECEIVE_GET_ZYZYD_LIST = "RECEIVE_GET_ZYZYD_LIST";
    // Only the 14th character, L instead of Y, separates this from RECEIVE_GET_ZYZYD_LIST. A slip
    // yields another valid event, so nothing reports the mistake.
    static inline const std::string RECEIVE_GET_ZLZYD_LIST = "RECEIVE_GET_ZLZYD_LIST";
    static inline const std::string RECEIVE_REFRESH_ZYD = "RECEIVE_REFRESH_ZYD";
    static inline const std::string RECEIVE_OCCUPY_ZYD = "RECEIVE_OCCUPY_ZYD";
    static inline const std::string RECEIVE_PLUNDER_ZYD = "RECEIVE_PLUNDER_ZYD";
    static inline const std::string RECEIVE_ABANDON_ZYD = "RECEIVE_ABANDON_ZYD";
    static inline const std::string RECEIVE_LEAVE_ZYD = "RECEIVE_LEAVE_ZYD";
    static inline const std::string RECEIVE_GET_ZYD_INFO = "RECEIVE_GET_ZYD_INFO";
    // Not a variant that also raises RECEIVE_ABANDON_ZYD by its text: the two are unrelated
    // strings, as are RECEIVE_FORCE_PLUNDER_ZYD and RECEIVE_PLUNDER_ZYD.
    static inline const std::string RECEIVE_COST_ABANDON_ZYD = "RECEIVE_COST_ABANDON_ZYD";
    static inline const std::string RECEIVE_FORCE_PLUNDER_ZYD = "RECEIVE_FORCE_PLUNDER_ZYD";
    static inline const std::string HUANGJIANG = "HUANGJIANG";
    static inline const std::string RECEIVE_HARVEST_ZYD = "RECEIVE_HARVEST_ZYD";
    static inline const std::string JIXINGJUN = "JIXINGJUN";
    static inline const std::string RECEIVE_GET_ZHULU_INFO = "RECEIVE_GET_ZHULU_INFO";
    static inline const std::string RECEIVE_OCCUPY_ZHULU = "RECEIVE_OCCUPY_ZHULU";
    static inline const std::string RECEIVE_GET_ZHULU_HEROS = "RECEIVE_GET_ZHULU_HEROS";
    static inline const std::string RECEIVE_ZHULU_JGLB = "RECEIVE_ZHULU_JGLB";
    static inline const std::string RECEIVE_ZHULU_GJDL = "RECEIVE_ZHULU_GJDL";
    // Letters: battle replay and actions on all
    static inline const std::string GUAN_ZHAN = "GUAN_ZHAN";
    // ALL_ is ordinary text and no wildcard. The six ALL_ entries are separate events, and
    // listening for one covers that one alone.
    static inline const std::string ALL_LQLW = "ALL_LQLW";
    static inline const std::string ALL_HZLW = "ALL_HZLW";
    static inline const std::string ALL_LLYQ = "ALL_LLYQ";
    static inline const std::string ALL_SQLW = "ALL_SQLW";
    static inline const std::string ALL_HYYQ = "ALL_HYYQ";
    static inline const std::string ALL_JJ = "ALL_JJ";
    // Story scenes
    static inline const std::string SCENE_CHAT_CLOSE = "scene_chat_close";
    // Upper case, whereas SCENE_CHAT_CLOSE holds "scene_chat_close". Comparison is case-sensitive,
    // so the pair cannot be derived from each other by swapping the last word.
    static inline const std::string SCENE_CHAT_START = "SCENE_CHAT_START";
    // Seat ladder and merit log
    static inline const std::string RECEIVE_ZUOCI = "RECEIVE_ZUOCI";
    // This and the next four values all begin with the full text of RECEIVE_ZUOCI, so a prefix
    // test for that one would answer to six events.
    static inline const std::string RECEIVE_ZUOCI_DETAIL = "RECEIVE_ZUOCI_DETAIL";
    static inline const std::string RECEIVE_ZUOCI_FIGHT = "RECEIVE_ZUOCI_FIGHT";
    static inline const std::string RECEIVE_ZUOCI_HERO_LIST = "RECEIVE_ZUOCI_HERO_LIST";
    static inline const std::string RECEIVE_ZUOCI_REPLAY = "RECEIVE_ZUOCI_REPLAY";
    static inline const std::string RECEIVE_ZUOCI_TIP = "RECEIVE_ZUOCI_TIP";
    static inline const std::string RECEIVE_ZHANGONG_RIZHI = "RECEIVE_ZHANGONG_RIZHI";
    // Message board
    static inline const std::string RECEIVE_PINGBI_LIST = "RECEIVE_PINGBI_LIST";
    static inline const std::string RECEIVE_LIUYAN_HUIFU = "RECEIVE_LIUYAN_HUIFU";
    static inline const std::string RECEIVE_LIUYAN_DELET = "RECEIVE_LIUYAN_DELET";
    static inline const std::string RECEIVE_PINGBI_LIUYAN = "RECEIVE_PINGBI_LIUYAN";
    static inline const std::string RECEIVE_PINGBI_QUXIAO = "RECEIVE_PINGBI_QUXIAO";
    // Cultivation and inheritance
    static inline const std::string RECEIVE_PEIYANG = "RECEIVE_PEIYANG";
    static inline const std::string RECEIVE_SAVE_PEIYANG = "RECEIVE_SAVE_PEIYANG";
    static inline const std::string RECEIVE_UPGRADE_JICHENG_BILI = "RECEIVE_UPGRADE_JICHENG_BILI";
    static inline const std::string RECEIVE_JICHENG = "RECEIVE_JICHENG";
    // Treasure hunt
    static inline const std::string RECEIVE_JIANHAOJS = "RECEIVE_JIANHAOJIUSHOU";
    // Private chat choosers
    static inline const std::string CHATFRIEND_CHOOSED = "private chat friend choosed";
    // Both chooser values are phrases with spaces, and the spelling "choosed" is part of them. The
    // other one has "friend" in the middle, so neither is the start of the other.
    static inline const std::string CHAT_CHOOSED = "private chat choosed";
    // Goals
    static inline const std::string RECEIVE_MUBIAO_INFO = "RECEIVE_MUBIAO_INFO";
    static inline const std::string RECEIVE_MUBIAO_JIANGLI = "RECEIVE_MUBIAO_JIANGLI";
    // The text contains MUBIAO_JIANGLI, as RECEIVE_MUBIAO_JIANGLI does, so a substring search
    // would confuse the two rewards.
    static inline const std::string RECEIVE_ZIMUBIAO_JIANGLI = "RECEIVE_ZIMUBIAO_JIANGLI";
    // Treasury
    static inline const std::string RECEIVE_TSYKRL = "RECEIVE_TSYKRL";
    // A save of a general's equipment the server refused (body: the reply).
    static inline const std::string RECEIVE_JL_ZB_REFUSED = "RECEIVE_JL_ZB_REFUSED";
    // Guide flags reported to the server (body: the flag numbers).
    static inline const std::string SET_REMOTE_STATUS = "SET_REMOTE_STATUS";
};

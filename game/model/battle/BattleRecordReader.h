#pragma once
// Reads the two lists of a battle record into checked units and rounds. Both may
// come as a JSON list or as an object keyed by the decimal indexes 0, 1, 2...
//
// Every round is read on its own: a text (or a list of texts, taken joined with
// ",") is a compact round, "3.11.0.13.200.d:21_450_2,2.22.5.500"; a list of action
// records is kept as it is; anything else is an empty round. No round is dropped
// for the form of another.
//
// Compact actions are separated by ",", their fields by ".": field 0 is `act`; for
// act 1 and 3 fields 1 to 4 are hid, pos, eff, sac; for act 2 fields 1 to 3 are
// hid, pos, sac. Fields 5 onward are lists: "d:" dfxg and "z:" zdfxg in triples
// hid_sac_eff, "j:" jfxg in pairs hid_sac; a trailing incomplete group is dropped.
//
// Units, actions and targets that name no unit id of the field are skipped, and
// so are a second unit of one id and a second entry of one unit in one wave of an
// action (dfxg with jfxg, or zdfxg); hit points are held between 0 and the largest
// int; every list is cut at its bound (BattleRecord.h).
#include <string_view>
#include <vector>

#include "model/battle/BattleRecord.h"
#include "rt/Value.h"

class BattleRecordReader {
  public:
    static std::vector<battle::Unit> units(const rt::Json& begin);
    static std::vector<battle::Round> rounds(const rt::Json& round);

    // One round given as text.
    static battle::Round compactRound(std::string_view text, size_t& budget);

  private:
    // The entries of a list, or of an object keyed by decimal indexes in index
    // order; at most max of them.
    static std::vector<const rt::Json*> entries(const rt::Json& list, size_t max);
    static battle::Round round(const rt::Json& value, size_t& budget);
    static battle::Round objectRound(const std::vector<const rt::Json*>& actions, size_t& budget);
    static battle::ActionPtr objectAction(const rt::Json& record);
    static std::vector<battle::Target> objectTargets(const rt::Json& list);
    static battle::ActionPtr compactAction(std::string_view text);
    static void compactList(battle::Action& action, std::string_view field);
    static std::vector<battle::Target> compactTargets(std::string_view numbers, bool withEff);
};

// Load-time check of the bytecode stores read from a scenario or save file. The evaluator trusts the
// bytecode completely, so a file whose stores could make it read outside them, index past its tables
// or past an object kind, or recurse without end through scripted conditions is refused here.
#pragma once
#include <string>

namespace sys {
struct state;
}

namespace bytecode {

struct validation_result {
	bool valid = true;
	std::string report; // what the first failure was, where
};

// Conditions: the index entries and every node they reach (codes, sizes, payload ids by kind, the
// parameters of scopes), scripted conditions (ids in range, no cycle), value modifiers (segment
// ranges and condition keys). Effects likewise: every node's code and size, limit words, payload
// and parameter ids by kind, random list totals. Then every key held by the container's rows, by
// event options, crimes, triggered modifiers, on-action entries, pop movement chances and buttons.
// Last, the conditions (and value modifiers) of holders that compile them with fixed slot kinds
// (decisions, national focuses, issue and reform options with their vote modifiers, casus belli,
// technologies, inventions, factory bonuses, rebel types, crimes, triggered modifiers, pop types'
// weights and migration targets, the pop movement chances, ideologies' reform weights, script
// buttons): no code may read its main slot, nor the this or from slot where its rows fix that kind,
// as another kind than the holder puts there. The effects of such holders likewise (decisions,
// issue and reform options, casus belli, rebel types, script buttons), through the slots each
// effect scope hands its members. Events are not judged: their kinds are not kept in the file.
[[nodiscard]] validation_result validate_stores(sys::state const& ws);

} // namespace bytecode

// Rivals, threats and alliances of the computer players, and their alliance and access answers.
#include "gamerules/ai/alliances.hpp"
#include "gamerules/ai/ai.hpp"

namespace ai {

void update_rivals_and_threats(sys::state&) { }
void form_alliances(sys::state&) { }
void prune_alliances(sys::state&) { }
void find_alliance_candidates(sys::state&, dcon::nation_id) { }
void add_alliance_candidates(sys::state&, dcon::nation_id, dcon::nation_id) { }
bool is_nearby(sys::state const&, dcon::nation_id, dcon::nation_id) {
	return false;
}
bool will_accept_alliance(sys::state const&, dcon::nation_id, dcon::nation_id) {
	return false;
}
bool will_grant_access(sys::state const&, dcon::nation_id, dcon::nation_id) {
	return false;
}

} // namespace ai

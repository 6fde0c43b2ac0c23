// The computer players' casus belli fabrication and their answer to calls to arms.
#include "gamerules/ai/casus_belli.hpp"

namespace ai {

void update_cb_fabrication(sys::state&) { }
dcon::cb_type_id pick_fabrication_cb(sys::state const&, dcon::nation_id, dcon::nation_id) {
	return dcon::cb_type_id{};
}
bool will_join_war(sys::state const&, dcon::nation_id, dcon::war_id, bool) {
	return false;
}

} // namespace ai

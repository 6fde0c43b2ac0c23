// Colonial commands: invest in (or start) a colonisation of a state, abandon one's colonisation,
// finish a colonisation one has won, and upgrade a colonial state to a regular one. Each names a
// province: the first three act on its state definition, the upgrade on its state instance.
#pragma once

#include "commands/commands.hpp"
#include "commands/payload_fields.hpp"

namespace command {

struct colony_province_data {
	dcon::province_id p;
};
static_assert(sizeof(colony_province_data) == 2);

// The checked fields of the payloads (flags and other bytes that any value may take are left out).
template<> inline constexpr field_list fields_of<colony_province_data>{ COMMAND_FIELD(colony_province_data, p) };

// The state definition of a land province, or 0 for a sea province or one outside every state.
[[nodiscard]] dcon::state_definition_id colony_state_of(sys::state const& s, dcon::province_id p);

[[nodiscard]] bool can_upgrade_colony_to_state(sys::state const& s, dcon::nation_id source,
	colony_province_data const& d);
void execute_upgrade_colony_to_state(sys::state& s, dcon::nation_id source, colony_province_data const& d);
namespace post {
void upgrade_colony_to_state(sys::state& s, dcon::nation_id source, dcon::province_id p);
} // namespace post

[[nodiscard]] bool can_invest_in_colony(sys::state const& s, dcon::nation_id source, colony_province_data const& d);
void execute_invest_in_colony(sys::state& s, dcon::nation_id source, colony_province_data const& d);
namespace post {
void invest_in_colony(sys::state& s, dcon::nation_id source, dcon::province_id p);
} // namespace post

[[nodiscard]] bool can_abandon_colony(sys::state const& s, dcon::nation_id source, colony_province_data const& d);
void execute_abandon_colony(sys::state& s, dcon::nation_id source, colony_province_data const& d);
namespace post {
void abandon_colony(sys::state& s, dcon::nation_id source, dcon::province_id p);
} // namespace post

[[nodiscard]] bool can_finish_colonization(sys::state const& s, dcon::nation_id source, colony_province_data const& d);
void execute_finish_colonization(sys::state& s, dcon::nation_id source, colony_province_data const& d);
namespace post {
void finish_colonization(sys::state& s, dcon::nation_id source, dcon::province_id p);
} // namespace post

} // namespace command

// Checking and running a record: the payload check from the table's field lists, the source rule,
// then the type's own rule and effect.
#include "commands/command_table.hpp"
#include "core/interface/ui_definitions.hpp"

#include <cmath>
#include <cstring>

namespace command {

namespace {

template<typename Id>
Id read_id(command_record const& r, size_t offset) {
	typename Id::value_base_t raw = 0;
	// The offset counts bytes from the start of the payload, not of the record. Copying the bytes
	// avoids a read through a pointer that may not be aligned for the id's type.
	std::memcpy(&raw, r.data.data() + offset, sizeof(raw));
	return Id(raw);
}

// The step between neighbouring ids of one field. field_width measures the id type itself instead,
// so the two agree as long as an id holds nothing but its value.
template<typename Id>
size_t id_width() {
	return sizeof(typename Id::value_base_t);
}

// One id field: zero where the field allows none, else a row in use.
template<typename Id, typename Valid>
bool id_field_ok(command_record const& r, payload_field const& f, Valid&& valid) {
	// A field may hold several ids packed one after another: with two-byte ids, an offset of 4 and
	// a count of 3, the reads fall at 4, 6 and 8. One bad entry fails the whole field.
	for(size_t i = 0; i < f.count; ++i) {
		auto const id = read_id<Id>(r, f.offset + i * id_width<Id>());
		// The null test comes first, so valid is never asked about a null id. The zero_allowed
		// flag covers all entries of the field alike.
		if(!id) {
			if((f.flags & zero_allowed) == 0)
				return false;
		} else if(!valid(id)) {
			return false;
		}
	}
	return true;
}

// Each id case names the id type, which sets the bytes read, and the test for a row in use. A new
// field_kind needs a case here and in field_width; without one here, a field of that kind fails
// every record that carries it.
bool field_ok(sys::state const& s, command_record const& r, payload_field const& f) {
	auto const& c = s.container;
	switch(f.kind) {
	case field_kind::nation:
		return id_field_ok<dcon::nation_id>(r, f, [&](auto id) { return c.nation_is_valid(id); });
	case field_kind::province:
		return id_field_ok<dcon::province_id>(r, f, [&](auto id) { return c.province_is_valid(id); });
	case field_kind::army:
		return id_field_ok<dcon::army_id>(r, f, [&](auto id) { return c.army_is_valid(id); });
	case field_kind::navy:
		return id_field_ok<dcon::navy_id>(r, f, [&](auto id) { return c.navy_is_valid(id); });
	case field_kind::regiment:
		return id_field_ok<dcon::regiment_id>(r, f, [&](auto id) { return c.regiment_is_valid(id); });
	case field_kind::ship:
		return id_field_ok<dcon::ship_id>(r, f, [&](auto id) { return c.ship_is_valid(id); });
	case field_kind::leader:
		return id_field_ok<dcon::leader_id>(r, f, [&](auto id) { return c.leader_is_valid(id); });
	case field_kind::war:
		return id_field_ok<dcon::war_id>(r, f, [&](auto id) { return c.war_is_valid(id); });
	case field_kind::land_battle:
		return id_field_ok<dcon::land_battle_id>(r, f, [&](auto id) { return c.land_battle_is_valid(id); });
	case field_kind::naval_battle:
		return id_field_ok<dcon::naval_battle_id>(r, f, [&](auto id) { return c.naval_battle_is_valid(id); });
	case field_kind::peace_offer:
		return id_field_ok<dcon::peace_offer_id>(r, f, [&](auto id) { return c.peace_offer_is_valid(id); });
	case field_kind::wargoal:
		return id_field_ok<dcon::wargoal_id>(r, f, [&](auto id) { return c.wargoal_is_valid(id); });
	case field_kind::state_instance:
		return id_field_ok<dcon::state_instance_id>(r, f, [&](auto id) { return c.state_instance_is_valid(id); });
	case field_kind::state_definition:
		return id_field_ok<dcon::state_definition_id>(r, f, [&](auto id) { return c.state_definition_is_valid(id); });
	case field_kind::national_identity:
		return id_field_ok<dcon::national_identity_id>(r, f, [&](auto id) { return c.national_identity_is_valid(id); });
	case field_kind::cb_type:
		return id_field_ok<dcon::cb_type_id>(r, f, [&](auto id) { return c.cb_type_is_valid(id); });
	case field_kind::technology:
		return id_field_ok<dcon::technology_id>(r, f, [&](auto id) { return c.technology_is_valid(id); });
	case field_kind::invention:
		return id_field_ok<dcon::invention_id>(r, f, [&](auto id) { return c.invention_is_valid(id); });
	case field_kind::factory_type:
		return id_field_ok<dcon::factory_type_id>(r, f, [&](auto id) { return c.factory_type_is_valid(id); });
	case field_kind::unit_type:
		// Unit types are checked against the definitions vector: with 20 definitions, indices 0 to
		// 19 pass. The cast turns a negative index into a huge one, which fails too.
		return id_field_ok<dcon::unit_type_id>(r, f, [&](auto id) {
			return size_t(id.index()) < s.military_definitions.unit_definitions.size();
		});
	case field_kind::commodity:
		return id_field_ok<dcon::commodity_id>(r, f, [&](auto id) { return c.commodity_is_valid(id); });
	case field_kind::decision:
		return id_field_ok<dcon::decision_id>(r, f, [&](auto id) { return c.decision_is_valid(id); });
	case field_kind::political_party:
		return id_field_ok<dcon::political_party_id>(r, f, [&](auto id) { return c.political_party_is_valid(id); });
	case field_kind::issue_option:
		return id_field_ok<dcon::issue_option_id>(r, f, [&](auto id) { return c.issue_option_is_valid(id); });
	case field_kind::reform_option:
		return id_field_ok<dcon::reform_option_id>(r, f, [&](auto id) { return c.reform_option_is_valid(id); });
	case field_kind::national_focus:
		return id_field_ok<dcon::national_focus_id>(r, f, [&](auto id) { return c.national_focus_is_valid(id); });
	case field_kind::culture:
		return id_field_ok<dcon::culture_id>(r, f, [&](auto id) { return c.culture_is_valid(id); });
	case field_kind::movement:
		return id_field_ok<dcon::movement_id>(r, f, [&](auto id) { return c.movement_is_valid(id); });
	case field_kind::rebel_faction:
		return id_field_ok<dcon::rebel_faction_id>(r, f, [&](auto id) { return c.rebel_faction_is_valid(id); });
	case field_kind::f32:
		for(size_t i = 0; i < f.count; ++i) {
			float v = 0.0f;
			std::memcpy(&v, r.data.data() + f.offset + i * sizeof(float), sizeof(v));
			// Refuses NaN as well as the infinities. A NaN compares false with everything, so it
			// would slip through a later test written as "below the minimum or above the maximum".
			// No range is checked here.
			if(!std::isfinite(v))
				return false;
		}
		return true;
	// The limit is inclusive: a limit of 3 lets 0, 1, 2 and 3 through.
	case field_kind::small_u8:
		for(size_t i = 0; i < f.count; ++i)
			if(r.data[f.offset + i] > f.limit)
				return false;
		return true;
	case field_kind::gui_button: {
		uint16_t id = 0;
		std::memcpy(&id, r.data.data() + f.offset, sizeof(id));
		if(id == 0)
			return (f.flags & zero_allowed) != 0;
		// Ids count from 1 here, hence <= and not <: with 500 gui definitions, 1 to 500 pass and
		// 501 fails. Zero was settled above by the flag.
		return id <= s.ui_definitions.gui.size();
	}
	}
	// Reached only by a kind that no case handles, which counts as a failed check.
	return false;
}

// Types that act for a nation and so need one: player actions (except a local save, which an
// observer may make), picking, joining and leaving, and the cheats but the switch of nation, which
// lets an observer (a game where the computer plays every nation) take one.
bool needs_source(uint8_t type) {
	// The number ranges in this function are written out by hand, so a new type must be held
	// against them: a number that falls outside them all needs no source.
	if(type >= 1 && type <= 100)
		return type != uint8_t(command_type::save_game);
	// Covers each number from the first notice to the last, so a type numbered between the two
	// needs a source as well.
	if(type >= uint8_t(command_type::notify_player_picks_nation) && type <= uint8_t(command_type::notify_player_leaves))
		return true;
	// Tested before the last range, so that the answer is false even for a number inside it.
	if(type == uint8_t(command_type::cheat_switch_nation))
		return false;
	return type >= 128 && type <= 161;
}

} // namespace

// The width of a single entry; a field with a count above 1 takes that many times as much.
size_t field_width(field_kind k) noexcept {
	switch(k) {
	case field_kind::nation: return sizeof(dcon::nation_id);
	case field_kind::province: return sizeof(dcon::province_id);
	case field_kind::army: return sizeof(dcon::army_id);
	case field_kind::navy: return sizeof(dcon::navy_id);
	case field_kind::regiment: return sizeof(dcon::regiment_id);
	case field_kind::ship: return sizeof(dcon::ship_id);
	case field_kind::leader: return sizeof(dcon::leader_id);
	case field_kind::war: return sizeof(dcon::war_id);
	case field_kind::land_battle: return sizeof(dcon::land_battle_id);
	case field_kind::naval_battle: return sizeof(dcon::naval_battle_id);
	case field_kind::peace_offer: return sizeof(dcon::peace_offer_id);
	case field_kind::wargoal: return sizeof(dcon::wargoal_id);
	case field_kind::state_instance: return sizeof(dcon::state_instance_id);
	case field_kind::state_definition: return sizeof(dcon::state_definition_id);
	case field_kind::national_identity: return sizeof(dcon::national_identity_id);
	case field_kind::cb_type: return sizeof(dcon::cb_type_id);
	case field_kind::technology: return sizeof(dcon::technology_id);
	case field_kind::invention: return sizeof(dcon::invention_id);
	case field_kind::factory_type: return sizeof(dcon::factory_type_id);
	case field_kind::unit_type: return sizeof(dcon::unit_type_id);
	case field_kind::commodity: return sizeof(dcon::commodity_id);
	case field_kind::decision: return sizeof(dcon::decision_id);
	case field_kind::political_party: return sizeof(dcon::political_party_id);
	case field_kind::issue_option: return sizeof(dcon::issue_option_id);
	case field_kind::reform_option: return sizeof(dcon::reform_option_id);
	case field_kind::national_focus: return sizeof(dcon::national_focus_id);
	case field_kind::culture: return sizeof(dcon::culture_id);
	case field_kind::movement: return sizeof(dcon::movement_id);
	case field_kind::rebel_faction: return sizeof(dcon::rebel_faction_id);
	case field_kind::f32: return sizeof(float);
	case field_kind::small_u8: return 1;
	case field_kind::gui_button: return sizeof(uint16_t);
	}
	// A value outside the enumerators has no width.
	return 0;
}

// Establishes what the rules and effects build on: once it holds, the row exists and the ids named
// in its field list are in use, so a rule need not test them again. What the command means in the
// game is left to the rule.
bool well_formed(sys::state const& s, command_record const& r) {
	// There is no row for the invalid type, for unused numbers, or for a topic type before
	// install_rows, so such records stop here.
	auto const* row = find_row(r.type);
	if(!row)
		return false;
	// A missing source passes at this point, since some types allow it; can_perform_command
	// decides that by type. A source that is given must be a nation in use.
	if(r.source && !s.container.nation_is_valid(r.source))
		return false;
	// A type with an empty field list passes without its payload being looked at.
	for(auto const& f : row->fields)
		if(!field_ok(s, r, f))
			return false;
	return true;
}

bool can_perform_command(sys::state const& s, command_record const& r) {
	// Must come first: it proves that the row looked up below is not null and that the rule will
	// read only checked ids.
	if(!well_formed(s, r))
		return false;
	// For the types that needs_source lets through, the rule and the effect can be handed a null
	// source.
	if(!r.source && needs_source(r.type))
		return false;
	auto const* row = find_row(r.type);
	// A null rule accepts any record that got this far; the test also keeps the null pointer from
	// being called.
	return row->validate == nullptr || row->validate(s, r);
}

void execute_command(sys::state& s, command_record const& r) {
	// Checked again at the moment of running, because an earlier command may have changed the
	// state: of two orders that both passed when posted, the first can make the second fail.
	if(!can_perform_command(s, r))
		return;
	// The row cannot be null after the check above, but its effect can be; such a command is
	// accepted and changes nothing.
	if(auto const* row = find_row(r.type); row->execute) {
		row->execute(s, r);
		// Comes after the effect, so the change is complete when it is signalled. Refused records
		// and rows without an effect do not signal.
		s.game_state_changed();
	}
}

} // namespace command

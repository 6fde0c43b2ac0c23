#include "serialization/record_validation.hpp"

#include <cstdio>
#include <span>
#include <string>

#include "core/state.hpp"

namespace records {

namespace {

// The crisis participant list holds at most one entry per possible nation.
constexpr size_t max_crisis_participants = 2000;
// The highest request type; 0 marks a free slot.
constexpr uint8_t last_request_type = uint8_t(diplomatic_message::type::state_transfer);
// A battle reserve's type packs side and class: 0 to 5.
constexpr uint16_t last_reserve_type = 5;
// A ship slot's state, bits 10 to 12 of its flags: 0 sunk to 5 retreated.
constexpr uint16_t last_ship_state = 5;

struct checker {
	sys::state const& ws;
	dcon::data_container const& c = ws.container;
	bytecode::validation_result result;

	bool fail(char const* what, size_t row) {
		result.valid = false;
		result.report = std::string(what) + " " + std::to_string(row);
		return false;
	}

	// An id stored as its raw value: 0 is none, otherwise at most the kind's count.
	static bool within(uint32_t raw, size_t count) {
		return raw <= count;
	}

	bool offer_ok(sys::crisis_join_offer const& o) const {
		return within(o.target.value, c.nation_size()) && within(o.wargoal_state.value, c.state_definition_size()) &&
			within(o.wargoal_tag.value, c.national_identity_size()) &&
			within(o.wargoal_secondary_nation.value, c.nation_size()) && within(o.wargoal_type.value, c.cb_type_size());
	}

	bool requests() {
		auto const& slots = ws.pending_diplomatic_messages;
		for(size_t i = 0; i < slots.size(); ++i) {
			auto const& m = slots[i];
			using enum diplomatic_message::type;
			auto const type = m.kind;
			if(uint8_t(type) > last_request_type)
				return fail("pending request with an unknown type, slot", i);
			if(type == none)
				continue;
			bool ok = within(m.from.value, c.nation_size()) && within(m.to.value, c.nation_size());
			uint16_t word = uint16_t(m.payload[0] | (m.payload[1] << 8));
			if(type == call_ally_request)
				ok = ok && within(m.payload[0], c.war_size());
			else if(type == peace_offer || type == crisis_peace_offer)
				ok = ok && within(m.payload[0], c.peace_offer_size());
			else if(type == state_transfer)
				ok = ok && within(word, c.state_definition_size());
			else if(type == take_crisis_side_offer) {
				sys::crisis_join_offer o;
				static_assert(sizeof(o) <= sizeof(m.payload));
				std::memcpy(&o, m.payload.data(), sizeof(o));
				ok = ok && offer_ok(o);
			}
			if(!ok)
				return fail("pending request naming an object that does not exist, slot", i);
		}
		return true;
	}

	// A nation's government type indexes its identity's colours when the load recomputes them.
	bool government_types() {
		for(auto n : c.nation_range())
			if(!within(c.nation.government_type[n].value, c.government_type_size()))
				return fail("nation with a government type that does not exist, nation", n.index() + 1);
		return true;
	}

	// The names are read up to their NUL: a table whose text does not end in one, or an offset past
	// the text, would let a read run off the table.
	bool unit_names() {
		if(!sys::well_formed(ws.unit_names))
			return fail("unit name table not ending in a NUL or naming text past its end, names:", ws.unit_names.offsets.size());
		return true;
	}

	// A nation's slot is freed only to be taken again at once (a nation that ceases to exist keeps
	// its row), and releasing a nation relies on getting its own slot back: no nation row below the
	// count is free.
	bool nations_in_use() {
		for(uint32_t i = 0; i < c.nation_size(); ++i)
			if(!c.nation_is_valid(dcon::nation_id::from_index(int32_t(i))))
				return fail("free nation row below the nation count, nation", i + 1);
		return true;
	}

	bool crisis() {
		auto const& participants = ws.crisis_state.participants;
		if(participants.size() > max_crisis_participants)
			return fail("crisis participant list longer than the nations there can be:", participants.size());
		for(size_t i = 0; i < participants.size(); ++i) {
			auto const& p = participants[i];
			if(!within(p.id.value, c.nation_size()) || !offer_ok(p.joined_with_offer) || p.supports_attacker > 1 ||
				p.merely_interested > 1)
				return fail("crisis participant out of range, entry", i + 1);
		}
		return true;
	}

	// A slot of an event record: a type up to pop, and for a type other than none an index below that
	// kind's row count (a slot of type none is passed on as empty, whatever it holds).
	bool slot_ok(int32_t slot, event::slot_type t) const {
		size_t rows = 0;
		switch(t) {
		case event::slot_type::none: return true;
		case event::slot_type::nation: rows = c.nation_size(); break;
		case event::slot_type::state: rows = c.state_instance_size(); break;
		case event::slot_type::province: rows = c.province_size(); break;
		case event::slot_type::pop: rows = c.pop_size(); break;
		default: return false;
		}
		return slot >= 0 && size_t(slot) < rows;
	}
	// An id that names an existing row: 1 to the count.
	static bool names_row(uint32_t raw, size_t count) {
		return raw != 0 && raw <= count;
	}

	// The pending and scheduled event records: fired or resolved later with their ids and slots.
	bool events() {
		auto const national_ok = [&](event::pending_national_event const& r) {
			return names_row(r.e.value, c.national_event_size()) && names_row(r.n.value, c.nation_size()) &&
				slot_ok(r.primary_slot, r.pt) && slot_ok(r.from_slot, r.ft);
		};
		auto const provincial_ok = [&](event::pending_provincial_event const& r) {
			return names_row(r.e.value, c.provincial_event_size()) && names_row(r.p.value, c.province_size()) &&
				slot_ok(r.from_slot, r.ft);
		};
		for(size_t i = 0; i < ws.pending_national_events.size(); ++i)
			if(!national_ok(ws.pending_national_events[i]))
				return fail("pending national event out of range, record", i + 1);
		for(size_t i = 0; i < ws.scheduled_national_events.size(); ++i)
			if(!national_ok(ws.scheduled_national_events[i]))
				return fail("scheduled national event out of range, record", i + 1);
		for(size_t i = 0; i < ws.pending_provincial_events.size(); ++i)
			if(!provincial_ok(ws.pending_provincial_events[i]))
				return fail("pending provincial event out of range, record", i + 1);
		for(size_t i = 0; i < ws.scheduled_provincial_events.size(); ++i)
			if(!provincial_ok(ws.scheduled_provincial_events[i]))
				return fail("scheduled provincial event out of range, record", i + 1);
		for(size_t i = 0; i < ws.pending_free_national_events.size(); ++i) {
			auto const& r = ws.pending_free_national_events[i];
			if(!names_row(r.e.value, c.free_national_event_size()) || !names_row(r.n.value, c.nation_size()))
				return fail("pending free national event out of range, record", i + 1);
		}
		for(size_t i = 0; i < ws.pending_free_provincial_events.size(); ++i) {
			auto const& r = ws.pending_free_provincial_events[i];
			if(!names_row(r.e.value, c.free_provincial_event_size()) || !names_row(r.p.value, c.province_size()))
				return fail("pending free provincial event out of range, record", i + 1);
		}
		return true;
	}

	// Every row's list of one pooled property passes `ok` item by item.
	template<typename Id, typename List, typename Ok>
	bool lists(List const& list, size_t rows, Ok&& ok, char const* what) {
		for(size_t i = 0; i < rows; ++i)
			for(auto const& item : list.get(Id::from_index(int32_t(i))))
				if(!ok(item))
					return fail(what, i + 1);
		return true;
	}

	bool pooled() {
		auto const nations = c.nation_size();
		auto const modifier_ok = [&](sys::dated_modifier const& m) { return within(m.mod_id, c.modifier_size()); };
		auto const commodity_ok = [&](sys::commodity_modifier const& m) { return within(m.type, c.commodity_size()); };
		auto const unit_count = ws.military_definitions.unit_definitions.size();
		auto const unit_ok = [&](sys::unit_modifier const& m) { return within(m.type.value, unit_count); };
		auto const rebel_ok = [&](sys::rebel_org_modifier const& m) { return within(m.type, c.rebel_type_size()); };
		if(!lists<dcon::nation_id>(c.nation.available_cbs, nations,
				[&](military::available_cb const& cb) {
					return within(cb.target, nations) && within(cb.cb_type, c.cb_type_size());
				},
				"casus belli naming an object that does not exist, nation") ||
			!lists<dcon::nation_id>(c.nation.current_modifiers, nations, modifier_ok,
				"timed modifier that does not exist, nation") ||
			!lists<dcon::province_id>(c.province.current_modifiers, c.province_size(), modifier_ok,
				"timed modifier that does not exist, province") ||
			!lists<dcon::nation_id>(c.nation.mobilization_schedule, nations,
				[&](military::mobilization_order const& o) { return within(o.where, c.province_size()); },
				"mobilisation order in a province that does not exist, nation") ||
			!lists<dcon::land_battle_id>(c.land_battle.reserves, c.land_battle_size(),
				[&](military::reserve_regiment const& r) {
					return within(r.regiment, c.regiment_size()) && r.flags <= last_reserve_type;
				},
				"battle reserve out of range, land battle"))
			return false;
		for(size_t i = 0; i < c.naval_battle_size(); ++i) {
			auto const slots = c.naval_battle.slots.get(dcon::naval_battle_id::from_index(int32_t(i)));
			for(auto const& s : slots)
				if(!within(s.ship, c.ship_size()) || s.target_slot >= slots.size() ||
					((s.flags >> 10) & 7) > last_ship_state)
					return fail("ship slot out of range, naval battle", i + 1);
		}
		auto const folders = ws.culture_definitions.tech_folders.size();
		for(size_t i = 0; i < c.technology_size(); ++i)
			if(c.technology.folder_index[dcon::technology_id::from_index(int32_t(i))] >= folders)
				return fail("technology in a folder that does not exist, technology", i + 1);
		auto const techs = c.technology_size();
		auto const inventions = c.invention_size();
		return lists<dcon::technology_id>(c.technology.rgo_goods_output, techs, commodity_ok, "research record, technology") &&
			lists<dcon::technology_id>(c.technology.factory_goods_output, techs, commodity_ok,
				"research record, technology") &&
			lists<dcon::technology_id>(c.technology.rgo_size, techs, commodity_ok, "research record, technology") &&
			lists<dcon::technology_id>(c.technology.modified_units, techs, unit_ok, "research record, technology") &&
			lists<dcon::invention_id>(c.invention.rgo_goods_output, inventions, commodity_ok,
				"research record, invention") &&
			lists<dcon::invention_id>(c.invention.rgo_size, inventions, commodity_ok, "research record, invention") &&
			lists<dcon::invention_id>(c.invention.factory_goods_output, inventions, commodity_ok,
				"research record, invention") &&
			lists<dcon::invention_id>(c.invention.factory_goods_throughput, inventions, commodity_ok,
				"research record, invention") &&
			lists<dcon::invention_id>(c.invention.modified_units, inventions, unit_ok, "research record, invention") &&
			lists<dcon::invention_id>(c.invention.rebel_org, inventions, rebel_ok, "research record, invention");
	}
};

} // namespace

bytecode::validation_result validate_records(sys::state const& ws) {
	checker k{ws, ws.container, {}};
	(void)(k.unit_names() && k.nations_in_use() && k.government_types() && k.requests() && k.crisis() && k.events() && k.pooled());
	return k.result;
}

} // namespace records

// The members parts of the scenario and save sections, in their file order, and the record streams after them.
#include "serialization/sections.hpp"

#include <algorithm>
#include <type_traits>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "serialization/byte_io.hpp"
#include "serialization/container_stream.hpp"

namespace sys {

namespace {

// One walk over a section's members serves the byte count, the writer and the reader.
struct count_visitor {
	byte_counter out;
	template<typename T>
	void fixed(T& v) {
		static_assert(raw_copyable<T>);
		out.value(v);
	}
	template<typename T>
	void vector(std::vector<T>& v) {
		static_assert(raw_copyable<T>);
		out.vector(v);
	}
	template<typename Set>
	void key_set(Set& set) { out.total += 4 + uint64_t(set.size()) * sizeof(typename Set::key_type); }
};

struct write_visitor {
	byte_writer out;
	template<typename T>
	void fixed(T& v) { out.value(v); }
	template<typename T>
	void vector(std::vector<T>& v) { out.vector(v); }
	// A hash set is stored as the vector of its values, sorted so that the bytes do not depend on
	// the set's bucket order.
	template<typename Set>
	void key_set(Set& set) {
		std::vector<typename Set::key_type> values(set.begin(), set.end());
		std::sort(values.begin(), values.end());
		out.vector(values);
	}
};

struct read_visitor {
	byte_reader in;
	template<typename T>
	void fixed(T& v) {
		T tmp;
		if(in.value(tmp))
			v = tmp;
	}
	// A read that does not fit leaves the reader failed, which is checked after the whole walk.
	template<typename T>
	void vector(std::vector<T>& v) { (void)in.vector(v); }
	template<typename Set>
	void key_set(Set& set) {
		std::vector<typename Set::key_type> values;
		if(!in.vector(values))
			return;
		set.clear();
		set.insert(values.begin(), values.end());
	}
};

// Scenario section members, in file order. Members that the state does not hold yet (map data,
// on-action lists) have no place here until it does.
template<typename V>
void scenario_members(V& v, state& s) {
	v.fixed(s.defines);
	v.fixed(s.economy_definitions);
	auto& cd = s.culture_definitions;
	v.vector(cd.party_issues);
	v.vector(cd.political_issues);
	v.vector(cd.social_issues);
	v.vector(cd.military_issues);
	v.vector(cd.economic_issues);
	v.vector(cd.tech_folders);
	v.vector(cd.crimes);
	v.fixed(cd.artisans);
	v.fixed(cd.bureaucrats);
	v.fixed(cd.capitalists);
	v.fixed(cd.clergy);
	v.fixed(cd.officers);
	v.fixed(cd.primary_factory_worker);
	v.fixed(cd.secondary_factory_worker);
	v.fixed(cd.rgo_owner);
	v.fixed(cd.slaves);
	v.fixed(cd.farmers);
	v.fixed(cd.laborers);
	v.fixed(cd.soldiers);
	v.fixed(cd.jingoism);
	v.fixed(cd.conservative);
	v.fixed(cd.promotion_chance);
	v.fixed(cd.demotion_chance);
	v.fixed(cd.migration_chance);
	v.fixed(cd.colonialmigration_chance);
	v.fixed(cd.emigration_chance);
	v.fixed(cd.assimilation_chance);
	v.fixed(cd.conversion_chance);
	v.fixed(cd.officer_leadership_points);
	v.fixed(cd.bureaucrat_tax_efficiency);
	v.fixed(static_cast<military::military_definitions_fixed&>(s.military_definitions));
	v.vector(s.military_definitions.unit_definitions);
	v.fixed(s.military_definitions.standard_civil_war);
	v.fixed(s.military_definitions.standard_great_war);
	auto& nd = s.national_definitions;
	v.vector(nd.flag_variable_names);
	v.vector(nd.variable_names);
	v.fixed(nd.flashpoint_focus);
	v.fixed(nd.flashpoint_amount);
	v.fixed(nd.flashpoint_tension);
	auto& pd = s.province_definitions;
	v.vector(pd.canals);
	v.vector(pd.graphical_culture_names);
	v.fixed(pd.first_sea_province);
	v.fixed(s.start_date);
	v.fixed(s.end_date);
	v.vector(s.trigger_data);
	v.vector(s.trigger_data_indices);
	v.vector(s.effect_data);
	v.vector(s.effect_data_indices);
	v.vector(s.value_modifier_segments);
	v.vector(s.value_modifiers);
	v.vector(s.key_buffer);
	v.key_set(s.key_lookup);
	v.vector(s.ui_definitions.gfx);
	v.vector(s.ui_definitions.textures);
	v.vector(s.ui_definitions.gui);
	v.vector(s.ui_definitions.emfx);
	v.vector(s.ui_definitions.extensions);
}

// Save section members, in file order.
template<typename V>
void save_members(V& v, state& s) {
	v.vector(s.unit_names.text);
	v.vector(s.unit_names.offsets);
	v.fixed(s.local_player_nation);
	v.fixed(s.current_date);
	v.fixed(s.game_seed);
	auto& cr = s.crisis_state;
	v.fixed(cr.state);
	v.vector(cr.participants);
	v.fixed(cr.liberation_tag);
	v.fixed(cr.colony);
	v.fixed(cr.temperature);
	v.fixed(cr.primary_attacker);
	v.fixed(cr.primary_defender);
	v.fixed(cr.target);
	v.fixed(cr.type);
	v.fixed(cr.last_crisis_end_date);
	v.fixed(cr.war);
	v.fixed(s.economy_factor);
	v.vector(s.great_powers);
	v.vector(s.pending_national_events);
	v.vector(s.pending_provincial_events);
	v.vector(s.pending_free_national_events);
	v.vector(s.pending_free_provincial_events);
	v.fixed(s.pending_diplomatic_messages);
	v.fixed(s.player_stockpile_history);
	v.fixed(s.player_demographics_history);
	v.vector(s.scheduled_national_events);
	v.vector(s.scheduled_provincial_events);
}

// Widths of the arrays whose keys the container does not count, as the loaded definitions give them.
uint32_t counted_width(void* user, uint16_t key) {
	auto& s = *static_cast<state*>(user);
	auto const& cat = dcon::container_catalogue();
	if(key >= cat.counted_key_count)
		return ~0u;
	std::string_view name = cat.counted_key_names[key];
	if(name == "pop_demographic_key")
		return s.container.ideology_size() + s.container.issue_option_size();
	if(name == "national_flag")
		return uint32_t(s.national_definitions.flag_variable_names.size());
	if(name == "national_variable")
		return uint32_t(s.national_definitions.variable_names.size());
	return ~0u; // bounded by the key's largest width only
}

template<typename Members>
section_sizes section_size(state& s, Members members, dcon::property_mask const& mask) {
	count_visitor v;
	members(v, s);
	section_sizes r;
	r.members = v.out.total;
	r.total = r.members + dcon::serialize_size(s.container, mask);
	return r;
}

template<typename Members>
uint8_t* write_section(uint8_t* buffer, state& s, Members members, dcon::property_mask const& mask) {
	write_visitor v{ byte_writer{ buffer } };
	members(v, s);
	uint8_t* cursor = v.out.pos;
	dcon::serialize(s.container, cursor, mask);
	return cursor;
}

// The calendar works on day numbers far beyond any game's dates; a file's start and end days must
// lie well inside that range, or date conversions would overflow.
bool day_numbers_in_range(state const& s) {
	constexpr int64_t limit = int64_t(1) << 40;
	return s.start_date > -limit && s.start_date < limit && s.end_date > -limit && s.end_date < limit;
}

template<typename Members>
bool read_section(uint8_t const* begin, uint8_t const* end, state& s, Members members, dcon::property_mask const& mask,
	bool save, uint8_t const** record_stream) {
	read_visitor v{ byte_reader(begin, end) };
	members(v, s);
	if(v.in.failed || !day_numbers_in_range(s))
		return false;
	if(record_stream)
		*record_stream = v.in.pos;
	dcon::stream::read_options o;
	o.accept = &mask;
	o.exact_array_widths = save;
	o.counted_width = save ? &counted_width : nullptr;
	o.user = &s;
	// A save keeps the counts of the definitions that the scenario section also sizes.
	dcon::property_mask scenario_counts;
	if(save) {
		dcon::make_scenario_mask(scenario_counts);
		o.fixed_counts = &scenario_counts;
	}
	dcon::property_mask read;
	uint8_t const* cursor = v.in.pos;
	return dcon::deserialize(s.container, cursor, end, read, o);
}

auto const scenario_walk = [](auto& v, state& s) { scenario_members(v, s); };
auto const save_walk = [](auto& v, state& s) { save_members(v, s); };

dcon::property_mask scenario_mask() {
	dcon::property_mask m;
	dcon::make_scenario_mask(m);
	return m;
}
dcon::property_mask save_mask() {
	dcon::property_mask m;
	dcon::make_save_mask(m);
	return m;
}

} // namespace

section_sizes sizeof_scenario_section(state& s) {
	return section_size(s, scenario_walk, scenario_mask());
}
uint8_t* write_scenario_section(uint8_t* buffer, state& s) {
	return write_section(buffer, s, scenario_walk, scenario_mask());
}
bool read_scenario_section(uint8_t const* begin, uint8_t const* end, state& s, uint8_t const** record_stream) {
	return read_section(begin, end, s, scenario_walk, scenario_mask(), false, record_stream);
}

section_sizes sizeof_save_section(state& s) {
	return section_size(s, save_walk, save_mask());
}
uint8_t* write_save_section(uint8_t* buffer, state& s) {
	return write_section(buffer, s, save_walk, save_mask());
}
bool read_save_section(uint8_t const* begin, uint8_t const* end, state& s) {
	return read_section(begin, end, s, save_walk, save_mask(), true, nullptr);
}

void copy_reading_context(state& from, state& scratch) {
	count_visitor count;
	scenario_members(count, from);
	std::vector<uint8_t> members(size_t(count.out.total));
	write_visitor w{ byte_writer{ members.data() } };
	scenario_members(w, from);
	read_visitor r{ byte_reader(members.data(), members.data() + members.size()) };
	scenario_members(r, scratch);
	ENGINE_ASSERT(!r.in.failed && r.in.at_end(), "the scenario members read back as written");

	// Objects first: shrinking an object resets the links of relationships to it, which are sized after.
	auto const& cat = dcon::container_catalogue();
	for(bool relationships : { false, true }) {
		for(uint32_t i = 0; i < cat.kind_count; ++i) {
			auto const& k = cat.kinds[i];
			if(k.relationship == relationships && k.size(&scratch.container) != k.size(&from.container))
				k.resize(&scratch.container, k.size(&from.container));
		}
	}
}

std::vector<uint8_t> write_record_stream(state const& s, dcon::property_mask const& mask) {
	std::vector<uint8_t> out(size_t(dcon::serialize_size(s.container, mask)));
	uint8_t* cursor = out.data();
	dcon::serialize(s.container, cursor, mask);
	return out;
}

} // namespace sys

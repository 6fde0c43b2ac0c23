// The members parts of the scenario and save sections, in their file order, and the record streams after them.
#include "serialization/sections.hpp"
#include "core/interface/ui_definitions.hpp"
#include "core/interface/gfx_ids.hpp"
#include "core/world_map.hpp"
#include "core/interface/interface_members.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "serialization/byte_io.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/record_header.hpp"

namespace sys {

namespace {

// Raw value of an integer or a typed id.
template<typename T>
auto raw_of(T const& v) {
	if constexpr(std::is_integral_v<T>)
		return v;
	else
		return v.value;
}
template<typename T>
using raw_type = decltype(raw_of(std::declval<T>()));

// The two id lists of a map of ids, keys first, in key order.
template<typename Map>
using key_list = std::vector<typename Map::key_type>;
template<typename Map>
using value_list = std::vector<typename Map::mapped_type>;

// One canal: the adjacency it opens and the province it passes through.
struct canal_entry {
	dcon::province_adjacency_id adjacency;
	dcon::province_id province;
};
static_assert(sizeof(canal_entry) == 4);

// Lists of the members part whose length their ids bound: a list indexed by an id holds at most
// one entry per value of it (a file stating more is no writer's, and is refused before its items
// are produced).
template<typename Id>
constexpr uint64_t entries_per_id = uint64_t(std::numeric_limits<decltype(Id{}.value)>::max()) + 1;
constexpr uint64_t max_canals = 0xFFFF;       // canal numbers are 16-bit and start at 1
constexpr uint64_t max_flag_names = 0x10000; // flag and variable ids are 16-bit

uint64_t kind_capacity(char const* name) {
	auto const& cat = dcon::container_catalogue();
	for(uint32_t i = 0; i < cat.kind_count; ++i)
		if(std::string_view(cat.kinds[i].name) == name)
			return cat.kinds[i].capacity;
	ENGINE_ASSERT(false, "the catalogue holds the kind");
	return 0;
}

std::vector<canal_entry> canal_entries(province::province_definitions const& pd) {
	std::vector<canal_entry> out(pd.canals.size());
	for(size_t i = 0; i < out.size(); ++i) {
		out[i].adjacency = pd.canals[i];
		if(i < pd.canal_provinces.size())
			out[i].province = pd.canal_provinces[i];
	}
	return out;
}

// A hash map as the vector of its entries, sorted by key so that the bytes do not depend on the
// map's bucket order.
template<typename Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> sorted_entries(Map const& m) {
	std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> out(m.begin(), m.end());
	std::sort(out.begin(), out.end());
	return out;
}

// Bits packed eight to a byte, lowest bit first; `bit_count` bits in all.
std::vector<uint8_t> packed_bits(std::vector<bool> const& bits, size_t bit_count) {
	std::vector<uint8_t> out((bit_count + 7) / 8, 0);
	for(size_t i = 0; i < bit_count && i < bits.size(); ++i)
		if(bits[i])
			out[i / 8] |= uint8_t(1u << (i % 8));
	return out;
}

// One walk over a section's members serves the byte count, the writer and the reader. Besides
// fixed blocks and vectors a walk knows: a value stored wider than it is held (`widened`), bytes
// the format reserves (`reserved`, written zero and skipped), a count that must equal a list's
// length (`count_of`), hash containers and maps of ids (stored as sorted vectors), the canal list
// and a bit list stored as bytes.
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
	template<typename T>
	void vector(std::vector<T>& v, uint64_t) { vector(v); }
	template<typename W, typename T>
	void widened(T&) { out.total += sizeof(W); }
	void reserved(size_t n) { out.total += n; }
	template<typename T>
	void machine_local(T& v) { fixed(v); }
	template<typename T>
	void count_of(std::vector<T> const&) { out.total += 4; }
	template<typename Set>
	void key_set(Set& set) { out.total += 4 + uint64_t(set.size()) * sizeof(typename Set::key_type); }
	template<typename Map>
	void key_map(Map& m) {
		out.total += 4 + uint64_t(m.size()) * sizeof(std::pair<typename Map::key_type, typename Map::mapped_type>);
	}
	template<typename Map>
	void id_map(Map& m) {
		out.total += 8 + uint64_t(m.size()) * (sizeof(typename Map::key_type) + sizeof(typename Map::mapped_type));
	}
	void canals(province::province_definitions& pd) { out.total += 4 + uint64_t(pd.canals.size()) * sizeof(canal_entry); }
	void bits(std::vector<bool>&, size_t bit_count) { out.total += 4 + (bit_count + 7) / 8; }
};

struct write_visitor {
	byte_writer out;
	template<typename T>
	void fixed(T& v) { out.value(v); }
	template<typename T>
	void vector(std::vector<T>& v) { out.vector(v); }
	template<typename T>
	void vector(std::vector<T>& v, uint64_t) { vector(v); }
	template<typename W, typename T>
	void widened(T& v) { out.value(W(raw_of(v))); }
	void reserved(size_t n) {
		static constexpr uint8_t zeros[32] = {};
		ENGINE_ASSERT(n <= sizeof(zeros), "a reserved run fits the zero block");
		out.put(zeros, n);
	}
	template<typename T>
	void machine_local(T& v) { fixed(v); }
	template<typename T>
	void count_of(std::vector<T> const& v) { out.value(uint32_t(v.size())); }
	template<typename Set>
	void key_set(Set& set) {
		std::vector<typename Set::key_type> values(set.begin(), set.end());
		std::sort(values.begin(), values.end());
		out.vector(values);
	}
	template<typename Map>
	void key_map(Map& m) { out.vector(sorted_entries(m)); }
	template<typename Map>
	void id_map(Map& m) {
		key_list<Map> keys;
		value_list<Map> values;
		for(auto const& [k, v] : m) {
			keys.push_back(k);
			values.push_back(v);
		}
		out.vector(keys);
		out.vector(values);
	}
	void canals(province::province_definitions& pd) { out.vector(canal_entries(pd)); }
	void bits(std::vector<bool>& v, size_t bit_count) { out.vector(packed_bits(v, bit_count)); }
};

// A read that does not fit, or a value the state cannot hold, leaves the reader failed; that is
// checked after the whole walk, and the counts after it too (a count may come before its list).
struct read_visitor {
	byte_reader in;
	explicit read_visitor(byte_reader r) : in(r) { }
	template<typename T>
	void fixed(T& v) {
		T tmp;
		if(in.value(tmp))
			v = tmp;
	}
	template<typename T>
	void vector(std::vector<T>& v) { (void)in.vector(v); }
	template<typename T>
	void vector(std::vector<T>& v, uint64_t most) {
		if(in.vector(v) && v.size() > most)
			in.failed = true;
	}
	template<typename W, typename T>
	void widened(T& v) {
		W w{};
		if(!in.value(w))
			return;
		using R = raw_type<T>;
		if(uint64_t(w) > uint64_t(std::numeric_limits<R>::max())) {
			in.failed = true;
			return;
		}
		if constexpr(std::is_integral_v<T>)
			v = T(w);
		else
			v = T(R(w));
	}
	void reserved(size_t n) { (void)in.skip(n); }
	template<typename T>
	void machine_local(T& v) { fixed(v); }
	template<typename T>
	void count_of(std::vector<T> const& v) {
		uint32_t n = 0;
		if(in.value(n))
			pending.push_back({ [&v]() { return v.size(); }, n });
	}
	template<typename Set>
	void key_set(Set& set) {
		std::vector<typename Set::key_type> values;
		if(!in.vector(values))
			return;
		set.clear();
		set.insert(values.begin(), values.end());
	}
	template<typename Map>
	void key_map(Map& m) {
		std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> entries;
		if(!in.vector(entries))
			return;
		m.clear();
		m.insert(entries.begin(), entries.end());
		if(m.size() != entries.size())
			in.failed = true; // a key twice
	}
	template<typename Map>
	void id_map(Map& m) {
		key_list<Map> keys;
		value_list<Map> values;
		if(!in.vector(keys) || !in.vector(values))
			return;
		if(keys.size() != values.size()) {
			in.failed = true;
			return;
		}
		m.clear();
		for(size_t i = 0; i < keys.size(); ++i)
			m.emplace(keys[i], values[i]);
		if(m.size() != keys.size())
			in.failed = true;
	}
	void canals(province::province_definitions& pd) {
		std::vector<canal_entry> entries;
		if(!in.vector(entries))
			return;
		if(entries.size() > max_canals) {
			in.failed = true;
			return;
		}
		pd.canals.resize(entries.size());
		pd.canal_provinces.resize(entries.size());
		for(size_t i = 0; i < entries.size(); ++i) {
			pd.canals[i] = entries[i].adjacency;
			pd.canal_provinces[i] = entries[i].province;
		}
	}
	void bits(std::vector<bool>& v, size_t bit_count) {
		std::vector<uint8_t> bytes;
		if(!in.vector(bytes))
			return;
		if(bytes.size() != (bit_count + 7) / 8) {
			in.failed = true;
			return;
		}
		v.assign(bit_count, false);
		for(size_t i = 0; i < bit_count; ++i)
			v[i] = (bytes[i / 8] >> (i % 8)) & 1;
	}

	struct pending_count {
		std::function<size_t()> length;
		uint32_t stored = 0;
	};
	std::vector<pending_count> pending;
	bool counts_match() const {
		for(auto const& p : pending)
			if(p.length() != p.stored)
				return false;
		return true;
	}
};

// Two walks over the members of two states pair them up: the first takes the address of every
// member of one state, the second visits the same members of the other state and swaps them, so
// that what was read into a scratch state reaches the state without a second read.
struct address_visitor {
	std::vector<void*> at;
	template<typename T>
	void fixed(T& v) { at.push_back(&v); }
	template<typename T>
	void vector(std::vector<T>& v) { at.push_back(&v); }
	template<typename T>
	void vector(std::vector<T>& v, uint64_t) { vector(v); }
	template<typename W, typename T>
	void widened(T& v) { at.push_back(&v); }
	void reserved(size_t) { }
	template<typename T>
	void machine_local(T& v) { fixed(v); }
	template<typename T>
	void count_of(std::vector<T> const&) { }
	template<typename Set>
	void key_set(Set& set) { at.push_back(&set); }
	template<typename Map>
	void key_map(Map& m) { at.push_back(&m); }
	template<typename Map>
	void id_map(Map& m) { at.push_back(&m); }
	void canals(province::province_definitions& pd) {
		at.push_back(&pd.canals);
		at.push_back(&pd.canal_provinces);
	}
	void bits(std::vector<bool>& v, size_t) { at.push_back(&v); }
};

// Visits the members of one state in the order an address_visitor took those of another, and
// swaps each with its pair, but none twice (a member both sections hold) and none of `keep`.
struct swap_visitor {
	std::vector<void*> const& other;
	std::vector<void*> done; // starts as the members to keep
	size_t next = 0;

	template<typename T>
	void pair(T& v) {
		ENGINE_ASSERT(next < other.size(), "both walks visit the same members");
		auto& o = *static_cast<T*>(other[next++]);
		if(std::find(done.begin(), done.end(), &v) != done.end())
			return;
		done.push_back(&v);
		using std::swap;
		swap(v, o);
	}
	template<typename T>
	void fixed(T& v) { pair(v); }
	template<typename T>
	void vector(std::vector<T>& v) { pair(v); }
	template<typename T>
	void vector(std::vector<T>& v, uint64_t) { vector(v); }
	template<typename W, typename T>
	void widened(T& v) { pair(v); }
	void reserved(size_t) { }
	template<typename T>
	void machine_local(T& v) { fixed(v); }
	template<typename T>
	void count_of(std::vector<T> const&) { }
	template<typename Set>
	void key_set(Set& set) { pair(set); }
	template<typename Map>
	void key_map(Map& m) { pair(m); }
	template<typename Map>
	void id_map(Map& m) { pair(m); }
	void canals(province::province_definitions& pd) {
		pair(pd.canals);
		pair(pd.canal_provinces);
	}
	void bits(std::vector<bool>& v, size_t) { pair(v); }
};

// The text-key sets hash and compare through their own state's key buffer. Swapping two sets also
// swaps the buffers they read, so after a swap the key set is pointed at its own state's buffer and
// the localised-text table is built again with it.
void rehome_text_sets(state& s) {
	s.key_lookup.rehome(&s.key_buffer);
	localised_text_map text(s.localised_text_index.begin(), s.localised_text_index.end(),
		s.localised_text_index.bucket_count(), text_key_hash{ &s.key_buffer }, text_key_equal{ &s.key_buffer });
	s.localised_text_index = std::move(text);
}

// How a swap treats the text-key sets: swapped and rebuilt over their new state's key buffer, or,
// for a lend that a second swap of the same members gives back before any set is used, left in
// their states untouched. A set cannot simply be swapped twice: swapping one hashes its first key
// again, through the buffer its state holds at that moment, which is already the other state's.
enum class text_sets : uint8_t { rehome, lent };

// Swaps the members that `members` visits between two states, leaving those that `keep` visits.
// The text-key sets are rebuilt only when a key buffer or key set changed hands: they hash through
// their state's buffer.
template<typename Members, typename Keep>
void swap_members(state& a, state& b, Members members, Keep keep, text_sets sets = text_sets::rehome) {
	ENGINE_ASSERT(&a != &b, "members are swapped between two states");
	address_visitor kept;
	keep(kept, a);
	if(sets == text_sets::lent)
		kept.at.push_back(&a.key_lookup);
	address_visitor from;
	members(from, b);
	auto const holds = [](std::vector<void*> const& at, void* member) {
		return std::find(at.begin(), at.end(), member) != at.end();
	};
	auto const swapped = [&](void* in_b, void* in_a) { return holds(from.at, in_b) && !holds(kept.at, in_a); };
	bool const keys_moved = swapped(&b.key_buffer, &a.key_buffer) || swapped(&b.key_lookup, &a.key_lookup);
	swap_visitor to{ from.at, std::move(kept.at) };
	members(to, a);
	ENGINE_ASSERT(to.next == from.at.size(), "both walks visit the same members");
	if(keys_moved && sets == text_sets::rehome) {
		rehome_text_sets(a);
		rehome_text_sets(b);
	}
}

// Record widths that the file format fixes.
static_assert(sizeof(map::textured_line_vertex) == 12 && sizeof(map::border_vertex) == 16 && sizeof(map::border_record) == 12);
static_assert(sizeof(sys::defines) == 2756);
static_assert(sizeof(economy::building_information) <= 104);
static_assert(sizeof(culture::folder_info) == 8 && sizeof(culture::crime_info) == 12);
static_assert(sizeof(military::unit_definition) == 160);
static_assert(sizeof(sys::triggered_modifier) == 4 && sizeof(sys::fixed_event) == 8);
static_assert(sizeof(sys::value_modifier_segment) == 8 && sizeof(sys::value_modifier_description) == 12);
static_assert(sizeof(sys::crisis_participant) == 14 && sizeof(sys::great_nation) == 8);
static_assert(sizeof(event::pending_national_event) == 28 && sizeof(event::pending_free_provincial_event) == 16);
static_assert(sizeof(diplomatic_message::message) * diplomatic_message::max_pending_messages == 3072);

// The forty static modifier ids in file order: thirty-nine meanings and a reserved zero.
using nd_t = nations::national_definitions;
constexpr dcon::modifier_id nd_t::* static_modifiers[] = { &nd_t::very_easy_player, &nd_t::easy_player,
	&nd_t::hard_player, &nd_t::very_hard_player, &nd_t::very_easy_ai, &nd_t::easy_ai, &nd_t::hard_ai,
	&nd_t::very_hard_ai, &nd_t::overseas, &nd_t::coastal, &nd_t::non_coastal, &nd_t::coastal_sea, &nd_t::sea_zone,
	&nd_t::land_province, &nd_t::blockaded, &nd_t::no_adjacent_controlled, &nd_t::core, &nd_t::has_siege,
	&nd_t::occupied, &nd_t::nationalism, &nd_t::infrastructure, &nd_t::base_values, &nd_t::war, &nd_t::peace,
	&nd_t::disarming, &nd_t::war_exhaustion, &nd_t::badboy, &nd_t::debt_default_to, &nd_t::bad_debter,
	&nd_t::great_power, &nd_t::second_power, &nd_t::civ_nation, &nd_t::unciv_nation, &nd_t::average_literacy,
	&nd_t::plurality, &nd_t::generalised_debt_default, &nd_t::total_occupation, &nd_t::total_blockaded,
	&nd_t::in_bankrupcy, &nd_t::reserved_static_modifier };
static_assert(std::size(static_modifiers) == 40);

// Scenario section members, in file order.
template<typename V>
void scenario_members(V& v, state& s) {
	auto& md = s.world_map;
	v.fixed(md.size_x);
	v.fixed(md.size_y);
	v.vector(md.river_vertices);
	v.vector(md.river_starts);
	v.vector(md.river_counts);
	v.vector(md.coastal_vertices);
	v.vector(md.coastal_starts);
	v.vector(md.coastal_counts);
	v.vector(md.border_vertices);
	v.vector(md.border_records);
	v.vector(md.terrain_id_by_pixel);
	v.vector(md.province_id_map);
	v.vector(md.land_pixels_by_province);
	v.vector(md.diagonal_border_identifiers);

	v.fixed(s.defines);
	// Each building record has eight bytes more room in the file than it uses.
	auto& ed = s.economy_definitions;
	for(auto& b : ed.building_definitions) {
		v.fixed(b);
		v.reserved(104 - sizeof(b));
	}
	v.fixed(ed.craftsmen_fraction);
	v.fixed(ed.selector_modifier);
	v.fixed(ed.immigrator_modifier);

	auto& cd = s.culture_definitions;
	v.vector(cd.party_issues, kind_capacity("issue"));
	v.vector(cd.political_issues, kind_capacity("issue"));
	v.vector(cd.social_issues, kind_capacity("issue"));
	v.vector(cd.military_issues, kind_capacity("issue"));
	v.vector(cd.economic_issues, kind_capacity("issue"));
	v.vector(cd.tech_folders);
	v.vector(cd.crimes, entries_per_id<dcon::crime_id>);
	// The pop-type roles and the values the pop type files give them: nothing else keeps them.
	v.fixed(cd.artisans);
	v.fixed(cd.bureaucrats);
	v.fixed(cd.capitalists);
	v.fixed(cd.clergy);
	v.fixed(cd.officers);
	v.fixed(cd.soldiers);
	v.fixed(cd.primary_factory_worker);
	v.fixed(cd.secondary_factory_worker);
	v.fixed(cd.rgo_owner);
	v.fixed(cd.slaves);
	v.fixed(cd.farmers);
	v.fixed(cd.laborers);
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

	// Military: twelve one-byte ids; two u32, a u8, eight u16, three u16; the unit types; two
	// u8, seven u16, three u8. Positions without a member of ours are written zero.
	auto& mil = s.military_definitions;
	v.fixed(mil.army_base_type);
	v.fixed(mil.navy_base_type);
	v.fixed(mil.infantry);
	v.fixed(mil.irregular);
	v.fixed(mil.artillery);
	v.fixed(mil.recruitable_pop_type);
	v.reserved(6);
	v.reserved(8);
	v.reserved(1);
	v.fixed(mil.standard_status_quo);
	v.fixed(mil.liberate);
	v.fixed(mil.uninstall_communist_gov);
	v.fixed(mil.crisis_colony);
	v.fixed(mil.crisis_liberate);
	v.fixed(mil.no_background);
	v.fixed(mil.no_personality);
	v.fixed(mil.first_background_trait);
	v.reserved(6);
	v.vector(mil.unit_definitions, entries_per_id<dcon::unit_type_id>);
	v.fixed(mil.great_wars_enabled);
	v.fixed(mil.world_wars_enabled);
	v.fixed(mil.standard_civil_war);
	v.fixed(mil.standard_great_war);
	v.reserved(10);
	v.reserved(3);

	auto& nd = s.national_definitions;
	v.vector(nd.flag_variable_names, max_flag_names);
	v.vector(nd.global_flag_variable_names, max_flag_names);
	v.vector(nd.variable_names, max_flag_names);
	v.vector(nd.triggered_modifiers);
	for(auto member : static_modifiers)
		v.fixed(nd.*member);
	v.count_of(nd.variable_names);
	v.count_of(nd.flag_variable_names);
	v.count_of(nd.global_flag_variable_names);
	v.fixed(nd.flashpoint_focus);
	v.fixed(nd.flashpoint_amount);
	v.vector(nd.on_yearly_pulse);
	v.vector(nd.on_quarterly_pulse);
	v.vector(nd.on_battle_won);
	v.vector(nd.on_battle_lost);
	v.vector(nd.on_surrender);
	v.vector(nd.on_new_great_nation);
	v.vector(nd.on_lost_great_nation);
	v.vector(nd.on_election_tick);
	v.vector(nd.on_colony_to_state);
	v.vector(nd.on_state_conquest);
	v.vector(nd.on_colony_to_state_free_slaves);
	v.vector(nd.on_debtor_default);
	v.vector(nd.on_debtor_default_small);
	v.vector(nd.on_debtor_default_second);
	v.vector(nd.on_civilize);
	v.vector(nd.on_my_factories_nationalized);
	v.vector(nd.on_crisis_declare_interest);
	v.vector(nd.on_election_started);
	v.vector(nd.on_election_finished);

	auto& pd = s.province_definitions;
	v.canals(pd);
	v.count_of(pd.flag_variable_names);
	v.id_map(pd.terrain_gfx); // terrain modifiers, then their images
	v.vector(pd.flag_variable_names, max_flag_names);
	v.fixed(pd.first_sea_province);
	v.fixed(pd.europe);
	v.fixed(pd.asia);
	v.fixed(pd.africa);
	v.fixed(pd.north_america);
	v.fixed(pd.south_america);
	v.fixed(pd.oceania);

	v.fixed(s.start_date);
	v.fixed(s.end_date);
	v.vector(s.trigger_data);
	v.vector(s.trigger_data_indices, entries_per_id<dcon::trigger_key>);
	v.vector(s.effect_data);
	v.vector(s.effect_data_indices, entries_per_id<dcon::effect_key>);
	v.vector(s.value_modifier_segments);
	v.vector(s.value_modifiers, entries_per_id<dcon::value_modifier_key>);
	v.vector(s.key_buffer);
	v.key_set(s.key_lookup);
	v.vector(s.ui_definitions.gfx, entries_per_id<dcon::gfx_object_id>);
	v.vector(s.ui_definitions.textures, entries_per_id<dcon::texture_id>);
	v.vector(s.ui_definitions.gui);
	v.vector(s.ui_definitions.emfx, entries_per_id<dcon::emfx_object_id>);
	v.key_map(s.font_collection.font_names);
	v.vector(s.ui_definitions.extensions);
	v.vector(s.ui_definitions.missing_sprites);
}

// Save section members, in file order.
template<typename V>
void save_members(V& v, state& s) {
	v.vector(s.unit_names.text);
	v.vector(s.unit_names.offsets);
	v.machine_local(s.local_player_nation);
	v.fixed(s.current_date);
	v.fixed(s.game_seed);
	auto& cr = s.crisis_state;
	v.fixed(cr.state);
	v.vector(cr.participants, kind_capacity("nation"));
	// Crisis type and temperature, the two sides' leaders, phase and asked index, the war, the last
	// end date, the liberation tag and the colony.
	v.template widened<uint32_t>(cr.type);
	v.fixed(cr.temperature);
	v.fixed(cr.primary_attacker);
	v.fixed(cr.primary_defender);
	v.fixed(cr.phase);
	v.fixed(cr.asked_index);
	v.fixed(cr.war);
	v.fixed(cr.last_crisis_end_date);
	v.fixed(cr.liberation_tag);
	v.fixed(cr.colony);
	v.fixed(s.economy_factor);
	v.vector(s.great_powers, kind_capacity("nation"));
	v.vector(s.pending_national_events);
	v.vector(s.pending_provincial_events);
	v.vector(s.pending_free_national_events);
	v.vector(s.pending_free_provincial_events);
	v.fixed(s.pending_diplomatic_messages);
	v.machine_local(s.player_stockpile_history);
	v.machine_local(s.player_demographics_history);
	v.vector(s.scheduled_national_events);
	v.vector(s.scheduled_provincial_events);
	v.bits(s.national_definitions.global_flag_variables, s.national_definitions.global_flag_variable_names.size());
	v.fixed(s.military_definitions.great_wars_enabled);
	v.fixed(s.military_definitions.world_wars_enabled);
}

// The save members every machine of a game holds alike: the walk of the save writer without the
// members a machine keeps of its own (its nation and its player's histories).
struct shared_count_visitor : count_visitor {
	template<typename T>
	void machine_local(T&) { }
};
struct shared_write_visitor : write_visitor {
	template<typename T>
	void machine_local(T&) { }
};

// Follows the members' layout over the bytes that have arrived, reading only the counts: `end` is
// where the bytes so far end, `stated_end` where the whole section will. A count that needs more
// than the whole section holds is hostile; one that needs more than has arrived is only early.
struct layout_visitor {
	uint8_t const* data;
	uint64_t pos = 0;
	uint64_t end = 0;        // bytes arrived
	uint64_t stated_end = 0; // bytes the section states
	bool early = false;
	bool hostile = false;

	bool skip(uint64_t n) {
		if(early || hostile)
			return false;
		if(n > stated_end - pos) {
			hostile = true;
			return false;
		}
		if(n > end - pos) {
			early = true;
			return false;
		}
		pos += n;
		return true;
	}
	void list(uint64_t item_size, uint64_t most = ~uint64_t(0)) {
		uint32_t count = 0;
		if(!early && !hostile && end - pos >= 4)
			std::memcpy(&count, data + pos, 4);
		if(!skip(4))
			return;
		if(count > most)
			hostile = true;
		else
			(void)skip(uint64_t(count) * item_size);
	}
	template<typename T>
	void fixed(T&) { (void)skip(sizeof(T)); }
	template<typename T>
	void vector(std::vector<T>&) { list(sizeof(T)); }
	template<typename T>
	void vector(std::vector<T>&, uint64_t most) { list(sizeof(T), most); }
	template<typename W, typename T>
	void widened(T&) { (void)skip(sizeof(W)); }
	void reserved(size_t n) { (void)skip(n); }
	template<typename T>
	void machine_local(T& v) { fixed(v); }
	template<typename T>
	void count_of(std::vector<T> const&) { (void)skip(4); }
	template<typename Set>
	void key_set(Set&) { list(sizeof(typename Set::key_type)); }
	template<typename Map>
	void key_map(Map&) { list(sizeof(std::pair<typename Map::key_type, typename Map::mapped_type>)); }
	template<typename Map>
	void id_map(Map&) {
		list(sizeof(typename Map::key_type));
		list(sizeof(typename Map::mapped_type));
	}
	void canals(province::province_definitions&) { list(sizeof(canal_entry), max_canals); }
	// The global flags' bits: one per flag name, of which there are at most max_flag_names.
	void bits(std::vector<bool>&, size_t) { list(1, (max_flag_names + 7) / 8); }
};

uint32_t counted_width(void* user, uint16_t key) {
	return counted_array_width(*static_cast<state const*>(user), key);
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

// Reads the members part; `record_stream` receives where the record stream begins.
template<typename Members>
bool read_members(uint8_t const* begin, uint8_t const* end, state& s, Members members, uint8_t const*& record_stream) {
	read_visitor v(byte_reader(begin, end));
	members(v, s);
	if(v.in.failed || !v.counts_match() || !day_numbers_in_range(s))
		return false;
	record_stream = v.in.pos;
	return true;
}

// Reads a record stream; the bits of the records read are ORed into `read`.
bool read_stream(uint8_t const* begin, uint8_t const* end, state& s, dcon::property_mask const& mask, bool save,
	dcon::property_mask& read) {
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
	uint8_t const* cursor = begin;
	return dcon::deserialize(s.container, cursor, end, read, o);
}

template<typename Members>
bool read_section(uint8_t const* begin, uint8_t const* end, state& s, Members members, dcon::property_mask const& mask,
	bool save, uint8_t const** record_stream, dcon::property_mask* read) {
	uint8_t const* stream = nullptr;
	if(!read_members(begin, end, s, members, stream))
		return false;
	if(record_stream)
		*record_stream = stream;
	dcon::property_mask unused;
	return read_stream(stream, end, s, mask, save, read ? *read : unused);
}

auto const scenario_walk = [](auto& v, state& s) { scenario_members(v, s); };
auto const save_walk = [](auto& v, state& s) { save_members(v, s); };
auto const no_walk = [](auto&, state&) { };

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

uint32_t counted_array_width(state const& s, uint16_t key) {
	auto const& cat = dcon::container_catalogue();
	if(key >= cat.counted_key_count)
		return ~0u;
	return dcon::array_key_width(s, cat.counted_key_names[key]);
}

section_sizes sizeof_scenario_section(state& s) {
	return section_size(s, scenario_walk, scenario_mask());
}
uint8_t* write_scenario_section(uint8_t* buffer, state& s) {
	return write_section(buffer, s, scenario_walk, scenario_mask());
}
bool read_scenario_section(uint8_t const* begin, uint8_t const* end, state& s, uint8_t const** record_stream,
	dcon::property_mask* read) {
	return read_section(begin, end, s, scenario_walk, scenario_mask(), false, record_stream, read);
}

section_sizes sizeof_save_section(state& s) {
	return section_size(s, save_walk, save_mask());
}
uint8_t* write_save_section(uint8_t* buffer, state& s) {
	return write_section(buffer, s, save_walk, save_mask());
}
bool read_save_section(uint8_t const* begin, uint8_t const* end, state& s, uint8_t const** record_stream,
	dcon::property_mask* read) {
	return read_section(begin, end, s, save_walk, save_mask(), true, record_stream, read);
}

bool move_read_records(state& scratch, state& s, dcon::property_mask const& read) {
	ENGINE_ASSERT(&s != &scratch, "the scratch state is another state");
	return dcon::move_read_records(scratch.container, s.container, read);
}

void copy_row_counts(state& from, state& scratch) {
	ENGINE_ASSERT(&from != &scratch, "the scratch state is another state");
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

void swap_section_members(state& a, state& b) {
	auto const both = [](auto& v, state& s) {
		scenario_members(v, s);
		save_members(v, s);
	};
	swap_members(a, b, both, no_walk);
}

void swap_save_members(state& a, state& b) {
	swap_members(a, b, save_walk, no_walk);
}

void swap_scenario_only_members(state& a, state& b) {
	swap_members(a, b, scenario_walk, save_walk);
}

void lend_scenario_only_members(state& a, state& b) {
	swap_members(a, b, scenario_walk, save_walk, text_sets::lent);
}

void write_shared_save_members(state const& s, std::vector<uint8_t>& out) {
	// The walks take the state as writable; these visitors only read it.
	auto& w = const_cast<state&>(s);
	shared_count_visitor count;
	save_members(count, w);
	out.resize(size_t(count.out.total));
	shared_write_visitor write{ write_visitor{ byte_writer{ out.data() } } };
	save_members(write, w);
	ENGINE_ASSERT(write.out.pos == out.data() + out.size(), "the shared members fill the size counted for them");
}

bool section_scan::consistent_so_far(uint8_t const* data, size_t produced) {
	if(produced > stated_size)
		return false;
	if(!members_done) {
		// The members part is walked again from its start each time until it is complete: the
		// checks come at doubling sizes, so the walks add up to about twice its length.
		layout_visitor v{ data, 0, produced, stated_size };
		auto& members = const_cast<state&>(walked); // the walks take the state as writable
		if(scenario)
			scenario_members(v, members);
		else
			save_members(v, members);
		if(v.hostile)
			return false;
		if(v.early)
			return true;
		members_done = true;
		next_record = v.pos;
	}
	auto const& cat = dcon::container_catalogue();
	if(declared_rows.size() != cat.kind_count)
		declared_rows.assign(cat.kind_count, ~0u);
	dcon::stream::stream_rows const rows{ [](void const* user, uint32_t kind) {
		auto const& scan = *static_cast<section_scan const*>(user);
		uint32_t const n = scan.declared_rows[kind];
		return n != ~0u ? n : dcon::container_catalogue().kinds[kind].capacity;
	}, this };
	uint8_t const* const end = data + produced;
	while(next_record < produced) {
		uint8_t const* cursor = data + next_record;
		dcon::record_header h;
		if(!h.parse(cursor, end)) {
			// The header has not all arrived, or its data has not: the names end within a few hundred
			// bytes in any file written, and the data must fit the rest of the whole section and what
			// its rows can hold.
			size_t const have = produced - size_t(next_record);
			size_t at = 8;
			size_t name_start[3] = {};
			int names = 0;
			name_start[0] = at;
			while(names < 3 && at < have && at < max_record_header_bytes)
				if(cursor[at++] == 0 && ++names < 3)
					name_start[names] = at;
			if(names < 3)
				return at < max_record_header_bytes;
			std::memcpy(&h.size, cursor, 8);
			if(h.size > stated_size - next_record - at)
				return false;
			auto const name = [&](int k) {
				return std::string_view(reinterpret_cast<char const*>(cursor + name_start[k]));
			};
			h.type_name = name(0);
			h.object_name = name(1);
			h.property_name = name(2);
			auto const limit = dcon::stream::limit_of_record(cat, finder.find(cat, h), h, cursor + at, have - at, rows);
			if(limit.bit != dcon::stream::no_bit && read_once.test(limit.bit))
				return false;
			return h.size <= (limit.passed_over ? passed_over.room(cat, limit.kind, rows) : limit.bytes);
		}
		uint8_t const* const record_data = cursor;
		auto const place = finder.find(cat, h);
		auto const limit = dcon::stream::limit_of_record(cat, place, h, record_data, h.size, rows);
		if(limit.passed_over ? !passed_over.charge(cat, limit.kind, h.size, rows) : h.size > limit.bytes)
			return false;
		if(limit.bit != dcon::stream::no_bit) {
			if(read_once.test(limit.bit))
				return false;
			read_once.set(limit.bit);
		}
		if(place.kind >= 0 && h.property_name == "$size" && h.size == 4) {
			uint32_t n = 0;
			std::memcpy(&n, record_data, 4);
			declared_rows[size_t(place.kind)] = n;
		}
		if(place.kind < 0 && ++unknown_records > dcon::stream::max_passed_over_records)
			return false;
		next_record = uint64_t(cursor - data) + h.size;
	}
	return true;
}

std::vector<uint8_t> write_record_stream(state const& s, dcon::property_mask const& mask) {
	std::vector<uint8_t> out(size_t(dcon::serialize_size(s.container, mask)));
	uint8_t* cursor = out.data();
	dcon::serialize(s.container, cursor, mask);
	return out;
}

} // namespace sys

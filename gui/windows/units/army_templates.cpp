// Army templates: their file read and written, the store kept, and a template applied to the map.
#include "gui/windows/units/army_templates.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"

namespace ui {

// Converts templates between raw records and a vector, edits that vector by name, and turns one
// template into construction orders. The store belongs to the caller: loading replaces it, saving
// and removing change it in memory alone, and write_army_templates puts it on disk. Names match
// byte by byte, so they must be padded the same way everywhere. apply_army_template counts down a
// copy of the template's counts, so the same planning serves a trial and a real order.
std::vector<army_template> read_army_templates(std::span<uint8_t const> bytes) {
	size_t const n = std::min(bytes.size() / sizeof(army_template), army_template_file_limit);
	std::vector<army_template> out(n);
	// An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
	if(n)
		std::memcpy(out.data(), bytes.data(), n * sizeof(army_template));
	return out;
}

void load_army_templates(sys::state& s, std::vector<army_template>& store) {
	// The scenario's name names the file: never a path out of the templates folder.
	if(!fs::is_safe_file_name(s.loaded_scenario_file))
		return;
	auto const file = fs::open_file(fs::templates_folder(), s.loaded_scenario_file);
	if(!file)
		return;
	auto const bytes = file->contents();
	if(bytes.file_size == 0)
		return;
	// Replaces the whole store, unsaved changes included. A file of 1 to 133 bytes is not empty
	// but holds no full record, so it leaves an empty store.
	store = read_army_templates(std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(bytes.data), bytes.file_size));
}

bool write_army_templates(sys::state const& s, std::vector<army_template> const& store) {
	// At most 32768 * 134 = 4390912 bytes go out, which fits the 32-bit size. An empty scenario
	// name counts as a failed write.
	bool const written = !s.loaded_scenario_file.empty() &&
		fs::write_file(fs::templates_folder(), s.loaded_scenario_file, reinterpret_cast<char const*>(store.data()),
			uint32_t(std::min(store.size(), army_template_file_limit) * sizeof(army_template)));
	if(!written)
		std::fprintf(stderr, "the army templates could not be written\n");
	return written;
}

dcon::nation_id army_template_nation(sys::state const& s, army_template const& t) noexcept {
	// Low byte first: low 0x2C and high 0x01 give 0x12C, so value 300. Both bytes zero give the
	// invalid id, which is turned away before the container is asked.
	auto const n = dcon::nation_id::from_value(t.nation_low | (t.nation_high << 8));
	return n && s.container.nation_is_valid(n) ? n : dcon::nation_id{};
}

uint8_t army_template_count(sys::state const& s, army_template const& t, dcon::unit_type_id u) noexcept {
	size_t const types = std::min(army_template::max_unit_types, s.military_definitions.unit_definitions.size());
	return u && size_t(u.index()) < types ? t.counts[size_t(u.index())] : uint8_t(0);
}

void save_army_template(std::vector<army_template>& store, army_template current, dcon::nation_id saver) {
	current.nation_low = uint8_t(saver.value & 0xFF);
	current.nation_high = uint8_t(saver.value >> 8);
	for(auto& t : store) {
		if(t.name == current.name) {
			t = current;
			return;
		}
	}
	// A full store still takes replacements but no new names, in step with the limit for reading
	// and writing.
	if(store.size() < army_template_file_limit)
		store.push_back(current);
}

void remove_army_template(std::vector<army_template>& store, army_template const& current) {
	auto const found = std::find_if(store.begin(), store.end(), [&](army_template const& t) { return t.name == current.name; });
	if(found != store.end())
		store.erase(found);
}

void set_army_template_name(army_template& t, std::string_view text) {
	auto const blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
	while(!text.empty() && blank(text.front()))
		text.remove_prefix(1);
	while(!text.empty() && blank(text.back()))
		text.remove_suffix(1);
	// Filling first clears what a longer earlier name would leave behind a shorter one.
	t.name.fill(uint8_t(' '));
	std::memcpy(t.name.data(), text.data(), std::min(text.size(), army_template::name_size));
}

army_template new_army_template() {
	army_template t{};
	// Spaces, not zero bytes, so that an untouched name equals one entered as blanks.
	t.name.fill(uint8_t(' '));
	return t;
}

} // namespace ui

#include "commands/economy.hpp"
#include "gamerules/military/units.hpp"
#include "gui/windows/units/unit_building.hpp"

namespace ui {

namespace {

uint8_t naval_base_level(sys::state const& s, dcon::province_id p) {
	auto const& levels = s.container.province.building_level;
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
	return key.value <= levels.key_count() ? levels.get(p, key) : uint8_t(0);
}

} // namespace

army_template_plan apply_army_template(sys::state& s, army_template const& t, dcon::province_id selected, bool is_land,
		bool post) {
	army_template_plan plan;
	auto const& c = s.container;
	auto const player = s.local_player_nation;
	auto const& defs = s.military_definitions.unit_definitions;
	size_t const types = std::min(army_template::max_unit_types, defs.size());
	// Filled before the checks below, so a refused province answers the full counts as unplaced.
	// Counts of the other branch stay in left too.
	for(size_t i = 0; i < types; ++i)
		plan.left[i] = t.counts[i];
	if(!selected || !player || c.province_ownership.nation[selected] != player)
		return plan;
	for(auto owned : c.province_ownership_of_nation(player)) {
		auto const p = dcon::province_id(owned);
		if(c.province_control.nation[p] != player)
			continue;
		if(is_land ? c.province.connected_region_id[p] == c.province.connected_region_id[selected] : c.province.is_coast.get(p))
			plan.candidates.push_back(p);
	}
	if(plan.candidates.empty())
		return plan;
	if(is_land) {
		struct order {
			dcon::province_id p;
			dcon::culture_id culture;
			dcon::unit_type_id type;
		};
		// One entry per regiment. Posting waits until planning is done, so the checks and pop
		// figures read here come before this call's own commands; left and room keep track of what
		// is already planned.
		std::vector<order> orders;
		auto const soldiers = s.culture_definitions.soldiers;
		for(auto const p : plan.candidates) {
			for(auto member : c.pop_location_of_province(p)) {
				auto const pop = dcon::pop_id(member);
				if(c.pop.poptype[pop] != soldiers)
					continue;
				int32_t const possible = military::regiments_possible_from_pop(s, pop);
				// A pop that could give 5 regiments, with 1 being built and 2 raised, has room for
				// 2. The room is shared by all types, tried in index order.
				int32_t room = possible - int32_t(c.province_land_construction_of_pop(pop).size()) -
					int32_t(c.regiment_source_of_pop(pop).size());
				if(possible <= 0 || room <= 0)
					continue;
				auto const culture = c.pop.culture[pop];
				for(size_t i = 0; i < types && room > 0; ++i) {
					auto const u = dcon::unit_type_id::from_index(i);
					if(plan.left[i] == 0 || !defs[i].is_land ||
							!command::can_start_land_unit_construction(s, player, command::land_unit_construction_data{ p, culture, u }))
						continue;
					// One pop gives about half of what is left of a type per visit; the rest goes to the next pops.
					for(int32_t taken = 0; taken < room;) {
						// With 10 left and ample room the pops visited take 5, 3, 1 and 1. taken
						// also grows while room shrinks, so room ends a turn halfway: room 6 with
						// 100 left gives 3 regiments, and the next type may use the other 3.
						orders.push_back(order{ p, culture, u });
						--plan.left[i];
						--room;
						if(plan.left[i] == 0)
							break;
						++taken;
						if(taken >= plan.left[i])
							break;
					}
				}
			}
		}
		if(post)
			for(auto const& o : orders)
				command::post::start_land_unit_construction(s, player, o.p, o.culture, o.type, selected);
		// Counted for a trial too, so a caller can learn the number without posting.
		plan.posted = orders.size();
	} else {
		// Ports with the fewest ships being built come first, ties by id to keep the order fixed.
		// The sort works on plan.candidates itself, so the caller gets them in this order.
		auto ships_under_way = [&](dcon::province_id p) { return c.province_naval_construction_of_province(p).size(); };
		auto by_load = [&] {
			std::stable_sort(plan.candidates.begin(), plan.candidates.end(), [&](dcon::province_id a, dcon::province_id b) {
				auto const la = ships_under_way(a);
				auto const lb = ships_under_way(b);
				return la != lb ? la < lb : a.value < b.value;
			});
		};
		by_load();
		for(size_t i = 0; i < types; ++i) {
			auto const u = dcon::unit_type_id::from_index(i);
			if(plan.left[i] == 0 || defs[i].is_land || !unit_available(s, player, u))
				continue;
			// Each port is visited once per type and takes at most one ship: a count of 5 with 3
			// fitting ports places 3 and leaves 2.
			for(auto const p : plan.candidates) {
				if(int32_t(naval_base_level(s, p)) < defs[i].min_port_level)
					continue;
				if(command::can_start_naval_unit_construction(s, player, command::naval_unit_construction_data{ p, u })) {
					if(post)
						command::post::start_naval_unit_construction(s, player, p, u, selected);
					++plan.posted;
					if(--plan.left[i] == 0)
						break;
				}
			}
			by_load();
		}
	}
	if(post && plan.posted)
		s.ui_refresh_requested.store(1);
	return plan;
}

} // namespace ui

// The map-image thread, the points of the build that size the keyed arrays, and the finishing steps.
#include "scenario/finishing.hpp"
#include "core/world_map.hpp"
#include <memory>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/container_sizing.hpp"
#include "core/definitions/flag_types.hpp"
#include "core/state.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/ai/influence.hpp"
#include "gamerules/ai/research.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/starting_treasury.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/population/demographics.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/nation_queries.hpp"
#include "queries/province_kinds.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "parsing/text/values.hpp"
#include "platform/assertion.hpp"
#include "platform/file_system.hpp"
#include "platform/parallel.hpp"
#include "map/fresh_pages.hpp"
#include "scenario/map/map_definitions.hpp"
#include "script/effect/compiler.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/trigger/compiler.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace sys {

map_image_thread::~map_image_thread() {
	if(worker.joinable())
		worker.join();
}

void map_image_thread::start(state& s, parsers::scenario_building_context const& context, parsers::error_handler& err) {
	colours.clear();
	for(auto const& [colour, province] : context.province_by_colour)
		colours.emplace(colour, province);
	loading = std::make_unique<map::loading_context>(s, colours);
	// std::thread reports a failure to start as an exception; the build reports it and goes on.
	try {
		worker = std::thread([this, &s]() { map::load_map_data(s.world_map, *loading); });
	} catch(std::system_error const&) {
		static constexpr auto not_started = parsers::make_report("The map image thread could not be started\n");
		err.error(not_started, {}, 0);
		err.mark_fatal();
		loading.reset();
	}
}

void map_image_thread::join(parsers::error_handler& err) {
	if(!worker.joinable())
		return;
	worker.join();
	static constexpr auto as_is = parsers::make_report(parsers::report::name);
	auto const& text = loading->report.accumulated_errors;
	if(!text.empty())
		err.error(as_is, text, 0);
	if(loading->report.fatal)
		err.mark_fatal();
	loading.reset();
}

// Every definition that keys an array is read by the unit checks; the flags and variables grow
// while scripts compile, and the demographic keys are not needed before the finish.
void size_arrays_after_unit_checks(state& s, parsers::scenario_building_context&) {
	using key = dcon::array_key;
	dcon::size_arrays(s, {key::commodity, key::ideology, key::government_type, key::factory_type, key::pop_type, key::issue,
		key::reform, key::issue_option, key::unspecified, key::party_issue, key::culture, key::technology, key::invention,
		key::rebel_type, key::crime, key::unit_type, key::province_building_type});
}

namespace {

// One bit per global flag that scripts named, keeping those already set.
void size_global_flags(state& s) {
	auto& flags = s.national_definitions.global_flag_variables;
	size_t const count = s.national_definitions.global_flag_variable_names.size();
	if(flags.size() < count)
		flags.resize(count, false);
}

} // namespace

// The country history sets the flags that scripts named.
void size_arrays_after_diplomacy(state& s) {
	dcon::size_arrays(s, {dcon::array_key::national_flag, dcon::array_key::province_flag});
	size_global_flags(s);
}

namespace {

// Every national identity that no nation holds gets one.
void make_missing_nations(state& s) {
	auto& c = s.container;
	for(auto id : c.national_identity_range()) {
		if(c.national_identity_get_holder(id))
			continue;
		auto const n = c.create_nation();
		if(!n)
			return; // the nation kind has the identities' capacity, so this cannot happen before them
		(void)c.try_create_identity_holder(n, id);
	}
}

void size_ranking_lists(state& s) {
	constexpr size_t ranked = 2000;
	s.nations_by_rank.resize(ranked);
	s.nations_by_industrial_score.resize(ranked);
	s.nations_by_military_score.resize(ranked);
	s.nations_by_prestige.resize(ranked);
}

// A nation with provinces but no government cannot run: the rest of the finishing is skipped and
// the build is marked fatal, so no scenario is written from it.
bool every_owner_has_a_government(state& s, parsers::error_handler& err) {
	// "governmentnt" stays: this is the report text the game's players and their tools know.
	static constexpr auto no_government = parsers::make_report(parsers::report::name,
		" exists but has no governmentnt (This will result in a crash)\n");
	auto& c = s.container;
	bool all = true;
	for(auto n : c.nation_range()) {
		if(c.province_ownership_of_nation(n).empty() || c.nation.government_type[n])
			continue;
		auto const holder = c.identity_holder_of_nation(n);
		auto const identity = dcon::national_identity_id(holder.value);
		err.error(no_government, nations::identifying_int_to_tag(c.national_identity.identifying_int[identity]), 0);
		all = false;
	}
	if(!all)
		err.mark_fatal();
	return all;
}

std::string_view province_name(state const& s, dcon::province_id p) {
	return s.to_string_view(s.container.province.name[p]);
}

std::string tag_of(state const& s, dcon::national_identity_id id) {
	return nations::identifying_int_to_tag(s.container.national_identity.identifying_int[id]);
}

dcon::national_identity_id identity_of(state const& s, dcon::nation_id n) {
	return dcon::national_identity_id(s.container.identity_holder_of_nation(n).value);
}

} // namespace

// A navy in a land province needs a port it can reach; an army cannot stand at sea.
void check_unit_locations(state& s, parsers::error_handler& err) {
	static constexpr auto navy_inland = parsers::make_report("Navy defined in ", parsers::report::name,
		"; but said province isn't connected to a sea province\n");
	static constexpr auto army_at_sea = parsers::make_report("Army defined in ", parsers::report::name,
		" which is a sea province\n");
	auto& c = s.container;
	for(auto n : c.navy_range()) {
		if(!c.navy_is_valid(n))
			continue;
		auto const p = c.navy_get_location(n);
		if(!p || provinces::is_sea(s, p))
			continue;
		auto const port = c.province.port_to[p];
		if(!port || !c.find_province_adjacency(p, port))
			err.error(navy_inland, province_name(s, p), 0);
	}
	for(auto a : c.army_range()) {
		if(!c.army_is_valid(a))
			continue;
		auto const p = c.army_get_location(a);
		if(p && provinces::is_sea(s, p))
			err.error(army_at_sea, province_name(s, p), 0);
	}
}

// Every tag needs its plain flag and one flag per distinct flag type of the government types: the
// plain flag, then one per flag type in the order the government types first name them.
flag_files find_flag_files(state const& s) {
	auto const& c = s.container;
	flag_files out;
	auto const flags = fs::subfolder(fs::subfolder(fs::root_folder(s.file_roots), "gfx"), "flags");
	out.suffixes.emplace_back();
	std::array<bool, 256> seen{};
	for(auto g : c.government_type_range()) {
		uint8_t const type = c.government_type.flag[g];
		if(!seen[type])
			out.suffixes.push_back(ogl::flag_type_suffix(type));
		seen[type] = true;
	}
	// The files are looked for at once, tag by tag.
	size_t const tags = c.national_identity_size();
	size_t const per_tag = out.suffixes.size();
	out.found.assign(tags * per_tag, 0);
	parallel::for_each_range(0, tags, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			auto const tag = tag_of(s, dcon::national_identity_id::from_index(int32_t(i)));
			for(size_t k = 0; k < per_tag; ++k)
				out.found[i * per_tag + k] = fs::find_file(flags, tag + out.suffixes[k] + ".tga") ? 1 : 0;
		}
	});
	return out;
}

// The warnings in tag and suffix order.
void report_missing_flags(state const& s, parsers::error_handler& err, flag_files const& files) {
	static constexpr auto missing = parsers::make_report("Flag missing ", parsers::report::name, "\n");
	size_t const per_tag = files.suffixes.size();
	size_t const tags = per_tag == 0 ? 0 : files.found.size() / per_tag;
	for(size_t i = 0; i < tags; ++i) {
		auto const tag = tag_of(s, dcon::national_identity_id::from_index(int32_t(i)));
		for(size_t k = 0; k < per_tag; ++k) {
			if(!files.found[i * per_tag + k])
				err.warning(missing, tag + files.suffixes[k] + ".tga", 0);
		}
	}
}

void check_flags(state& s, parsers::error_handler& err) {
	report_missing_flags(s, err, find_flag_files(s));
}

// The government of every nation with provinces, and the targets of the rebels' government changes,
// must name existing government types.
void check_government_ids(state& s, parsers::error_handler& err) {
	// The name slot holds both names of each report, joined by the text between them.
	static constexpr auto bad_government = parsers::make_report("Government for '", parsers::report::name,
		") is not valid\n");
	static constexpr auto bad_change = parsers::make_report("Government change for rebel type '", parsers::report::name,
		"' is not valid\n");
	auto& c = s.container;
	uint32_t const governments = c.government_type_size();
	for(auto n : c.nation_range()) {
		auto const g = c.nation.government_type[n];
		if(c.province_ownership_of_nation(n).empty() || (g && uint32_t(g.value) <= governments))
			continue;
		auto const id = identity_of(s, n);
		auto const name = s.to_string_view(c.national_identity.name[id]);
		err.error(bad_government, std::string(name) + "' (" + tag_of(s, id), 0);
	}
	uint32_t const keys = std::min(governments, c.rebel_type.government_change.key_count());
	for(uint32_t k = 1; k <= keys; ++k) {
		auto const g = dcon::government_type_id(uint8_t(k));
		for(auto r : c.rebel_type_range()) {
			auto const to = c.rebel_type.government_change.get(r, g);
			if(!to || uint32_t(to.value) <= governments)
				continue;
			err.error(bad_change, std::string(s.to_string_view(c.rebel_type.name[r])) + "' with government '" +
				std::string(s.to_string_view(c.government_type.name[g])), 0);
		}
	}
}

// Each issue and reform option knows its issue or reform, and each issue and reform its category.
void set_issue_and_reform_parents(state& s) {
	auto& c = s.container;
	for(auto i : c.issue_range())
		for(auto o : c.issue.options[i])
			if(o)
				c.issue_option.parent_issue[o] = i;
	for(auto r : c.reform_range())
		for(auto o : c.reform.options[r])
			if(o)
				c.reform_option.parent_reform[o] = r;
	auto const& cd = s.culture_definitions;
	for(auto i : cd.party_issues)
		c.issue.issue_type[i] = 0;
	for(auto r : cd.military_issues)
		c.reform.reform_type[r] = 3;
	for(auto r : cd.economic_issues)
		c.reform.reform_type[r] = 4;
	for(auto i : cd.social_issues)
		c.issue.issue_type[i] = 2;
	for(auto i : cd.political_issues)
		c.issue.issue_type[i] = 1;
}

// A regiment raised from pops of a province its army's controller does not own is reported (warning)
// and given to that province's owner: it leaves for a new army of the owner that arrives in the pop's
// province. An army that is black-flagged, fighting, led or carried by a navy keeps its regiment,
// whose strength is then set to 0. Without a free army row the regiment stays as it is.
void move_regiments_to_their_owners(state& s, parsers::error_handler& err) {
	static constexpr auto foreign = parsers::make_report("Army defined in ", parsers::report::name,
		"; but regiment comes from a province owned by someone else\n");
	auto& c = s.container;
	for(auto r : c.regiment_range()) {
		if(!c.regiment_is_valid(r))
			continue;
		auto const pop = c.regiment_source.pop[r];
		auto const army = c.army_membership.army[r];
		if(!pop || !army)
			continue;
		auto const controller = c.army_control.controller[army];
		auto const home = c.pop_location.province[pop];
		if(!controller || !home)
			continue;
		auto const owner = c.province_ownership.nation[home];
		if(owner == controller)
			continue;
		err.warning(foreign, province_name(s, home), 0);
		if(!owner)
			continue;
		if(c.army.black_flag.get(army) || c.army_battle_participation.battle[army] || c.army_leadership.general[army] ||
			c.army_transport.navy[army]) {
			c.regiment.strength[r] = 0.0f;
			continue;
		}
		auto const moved = c.create_army();
		if(!moved)
			continue;
		c.army_control_set_controller(dcon::army_control_id(moved.value), owner);
		c.army_membership_set_army(dcon::army_membership_id(r.value), moved);
		military::army_arrives_in_province(s, moved, home, military::crossing_type::none);
	}
}

// The technologies the history files gave: each held technology's effects, technology by technology.
void apply_starting_technologies(state& s) {
	auto& c = s.container;
	for(auto t : c.technology_range())
		for(auto n : c.nation_range())
			if(c.nation.active_technologies.get(n, t))
				culture::apply_technology(s, n, t);
}

namespace {

// The nations in use, in id order, and the same as a mask of 64 nation indices a word.
struct nations_in_use {
	std::vector<dcon::nation_id> ids;
	std::vector<uint64_t> mask;

	explicit nations_in_use(dcon::data_container const& c) : mask((size_t(c.nation_size()) + 63) / 64, 0) {
		for(auto n : c.nation_range()) {
			ids.push_back(n);
			mask[size_t(n.index()) / 64] |= uint64_t(1) << (n.index() % 64);
		}
	}
	// How many nations in use have their bit set in a bit row of the nation kind (bit k of byte k / 8
	// is nation index k); the row's bytes run at least to a whole 64 bytes past the last nation.
	uint32_t holding(uint8_t const* bits) const noexcept {
		uint32_t count = 0;
		for(size_t w = 0; w < mask.size(); ++w) {
			uint64_t word = 0;
			for(size_t b = 0; b < 8; ++b)
				word |= uint64_t(bits[w * 8 + b]) << (8 * b);
			count += uint32_t(std::popcount(word & mask[w]));
		}
		return count;
	}
};

} // namespace

// A nation starts with every invention whose condition it meets and whose chance is above 0 (no
// condition: met; no chance: 1, as the monthly discovery reads them), and with those the history
// gave it; each held invention's effects are applied, invention by invention.
// The holders of an invention are counted once for it: a grant adds the nation to them, and nothing
// the conditions or the grants do gives another nation the invention or takes it away. Nothing here
// makes or removes a nation, so the nations in use are listed once.
void apply_starting_inventions(state& s) {
	auto& c = s.container;
	nations_in_use const nations(c);
	for(auto i : c.invention_range()) {
		auto const limit = c.invention.limit[i];
		auto const chance = c.invention.chance[i];
		uint32_t holders = nations.holding(c.nation.active_inventions.bits(i.value));
		for(auto n : nations.ids) {
			int32_t const slot = n.index();
			bool const allowed = !limit || trigger::evaluate(s, limit, slot, slot, -1);
			if(allowed && (!chance || trigger::evaluate_additive_modifier(s, chance, slot, slot, -1) > 0.0f) &&
				!c.nation.active_inventions.get(n, i)) {
				c.nation.active_inventions.set(n, i, true);
				if(c.nation_is_valid(n))
					++holders;
			}
			if(c.nation.active_inventions.get(n, i))
				culture::apply_invention(s, n, i, holders);
		}
	}
}

void rebuild_technology_effects(state& s) {
	auto& c = s.container;
	military::reset_unit_stats(s);
	culture::clear_technology_and_invention_effects(s);
	for(auto t : c.technology_range())
		culture::reapply_technology(s, t);
	for(auto i : c.invention_range())
		culture::reapply_invention(s, i);
	military::apply_base_unit_stats(s);
}

// "Ownership of a province N without an assigned state" for an owned or controlled province that
// belongs to no state instance; N is the province's number in the game files.
void check_province_states(state& s, parsers::error_handler& err, parsers::scenario_building_context const& context) {
	static constexpr auto stateless = parsers::make_report("Ownership of a province ", parsers::report::name,
		" without an assigned state\n");
	auto& c = s.container;
	for(auto p : c.province_range()) {
		if(c.province.state_membership[p])
			continue;
		if(!c.province_ownership_get_nation(dcon::province_ownership_id(p.value)) &&
			!c.province_control_get_nation(dcon::province_control_id(p.value)))
			continue;
		auto const& ids = context.original_id_to_prov_id_map;
		auto const found = std::find(ids.begin(), ids.end(), p);
		err.error(stateless, std::to_string(found == ids.end() ? 0 : found - ids.begin()), 0);
	}
}

// The first nations of the ranking, up to the great-power count, are the great powers of the start.
// A nation that owns no province is none (the ranking puts the owners first): the first day would
// drop it again.
void set_starting_great_powers(state& s) {
	auto& c = s.container;
	size_t const count = std::min(s.nations_by_rank.size(), size_t(nations::great_nations_count(s)));
	sys::date const start(civil_from_days(s.start_date), s.start_date);
	for(size_t k = 0; k < count; ++k) {
		auto const n = s.nations_by_rank[k];
		if(!n || !c.nation_is_valid(n) || c.province_ownership_of_nation(n).empty())
			continue;
		s.great_powers.push_back(great_nation{start, n});
		c.nation.is_great_power.set(n, true);
	}
}

// Slavery follows each owner's rules (its rule bits are built before the scores): every owned province is put right for its owner.
void fix_starting_slaves(state& s) {
	auto& c = s.container;
	for(auto p : c.province_range())
		if(auto const owner = c.province_ownership_get_nation(dcon::province_ownership_id(p.value)))
			culture::fix_slaves_in_province(s, owner, p);
}

namespace {

// The pops' ideology and issue shares and the demographic sums of the provinces, states and nations
// are one row per key, untouched since the widths were set. Read first (the first demographic sums
// read the shares), a row's pages would be mapped to the shared zero page, and the first write to
// each would then be a copy-on-write fault that stops every thread of the process to flush its
// address translations: thousands of them when the shares are first given. Written first by the
// sums, a page of a row would be faulted by several tasks at once, each province writing every
// key's row. So the rows in use are given writable pages on a thread of their own while the steps
// after the widths run, and the first sums wait for it. The pages are given without a write, so a
// step that reads or writes the rows meanwhile is not raced; the rows themselves stay where they are
// (nothing sizes the arrays again). Where the system cannot give pages without a write, the rows are
// written to instead (keeping their contents) when the sums start, a row per task.
class demographic_pages {
public:
	demographic_pages() = default;
	demographic_pages(demographic_pages const&) = delete;
	demographic_pages& operator=(demographic_pages const&) = delete;
	~demographic_pages() {
		if(worker.joinable())
			worker.join();
	}

	void start(state& s) {
		wait();
		auto& c = s.container;
		rows.clear();
		add_rows(c.pop.demographics, c.pop_size());
		add_rows(c.province.demographics, c.province_size());
		add_rows(c.state_instance.demographics, c.state_instance_size());
		add_rows(c.nation.demographics, c.nation_size());
		populated = false;
		try {
			worker = std::thread([this] { populated = populate(); });
		} catch(std::system_error const&) {
		}
	}
	// Returns once the rows have their pages.
	void wait() {
		if(worker.joinable())
			worker.join();
		if(populated || rows.empty())
			return;
		parallel::for_each_range(0, rows.size(), [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				map::map_for_writing(rows[i].begin, rows[i].bytes);
		});
		rows.clear();
	}

private:
	struct row {
		void const* begin;
		size_t bytes;
	};
	template<typename array>
	void add_rows(array& a, uint32_t used) {
		if(used == 0)
			return;
		for(uint32_t k = 1; k <= a.key_count(); ++k)
			rows.push_back(row{ a.values(k) + 1, size_t(used) * sizeof(*a.values(k)) });
	}
	// In pieces of 2 MiB of the address space on the worker pool (the room one page table maps, so
	// that no two tasks fault pages under one table at once); the rows lie in address order.
	bool populate() const noexcept {
		constexpr uintptr_t piece = uintptr_t(2) << 20;
		std::vector<uintptr_t> pieces;
		for(auto const& r : rows)
			for(uintptr_t at = uintptr_t(r.begin) & ~(piece - 1); at < uintptr_t(r.begin) + r.bytes; at += piece)
				pieces.push_back(at);
		std::sort(pieces.begin(), pieces.end());
		pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
		std::atomic<bool> failed{false};
		parallel::for_each_range(0, pieces.size(), [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				for(auto const& r : rows) {
					uintptr_t const a = std::max(pieces[i], uintptr_t(r.begin));
					uintptr_t const b = std::min(pieces[i] + piece, uintptr_t(r.begin) + r.bytes);
					if(a < b && !map::populate_for_writing(reinterpret_cast<void const*>(a), size_t(b - a)))
						failed = true;
				}
		});
		return !failed;
	}

	std::vector<row> rows;
	std::thread worker;
	bool populated = false;
};

struct finishing {
	state& s;
	parsers::error_handler& err;
	parsers::scenario_building_context& context;
	map_image_thread& map_thread;
	flag_files flags; // looked for while the map thread runs, reported at their own step
	demographic_pages demographics_mapped;
};

// The decisions the country histories name, in the order they were read: each runs its effect with
// its nation in the main and this slots and no from slot.
void run_history_decisions(state& s, parsers::scenario_building_context const& context) {
	for(auto const& taken : context.history_decisions) {
		auto const effect = s.container.decision.effect[taken.decision];
		if(!effect)
			continue;
		auto const n = taken.nation.index();
		(void)effect::execute(s, effect, n, n, -1, s.current_date.value, uint32_t(n << 4) ^ uint32_t(taken.decision.index()));
	}
}

// The refresh of the engine's layer runs after the builder; the finishing first rebuilds the tables
// its later steps read: the options' issues, the modifiers and the nations' rule bits.
void rebuild_rule_tables(state& s) {
	set_issue_and_reform_parents(s);
	sys::recompute_all_national_modifiers(s, false);
	sys::recompute_all_province_modifiers(s, false);
	culture::update_all_nations_issue_rules(s);
}

// Reinforcement, administration, unit scores, employment,
// the national scores and the ranking, in this order. The scores and the ranking read the counts
// the engine's refresh derives after a load (each nation's provinces, its active and recruitable
// regiments); they are derived here first, or every nation would count as owning nothing and the
// ranking, and with it the great powers of the start, would follow prestige alone.
void compute_starting_scores(state& s) {
	provinces::update_nation_province_statistics(s);
	military::update_recruitable_regiments(s);
	military::update_active_regiments(s);
	military::reinforce_regiments(s);
	nations::update_administrative_efficiency(s);
	military::update_land_unit_scores(s);
	military::update_capital_ship_scores(s);
	nations::update_industrial_scores(s);
	military::update_naval_supply_points(s);
	economy::update_employment(s);
	nations::update_military_scores(s);
	nations::update_rankings(s);
}

// One finishing step; a step that returns false ends the finishing (the build is then fatal).
struct finishing_step {
	std::string_view name;
	bool (*run)(finishing& f);
};

// The finishing steps in their order. A rule domain hooks its step in where its inputs are ready:
// one state instance per state definition and owner first (the rules of states, war goals and
// flashpoints read them); the starting technologies and inventions come after the array widths; the
// regiments raised from another owner's pops and the revanchism after the flags; the decisions of the
// country history, the demographics, the economy, the scores and rankings before the missing
// resources; the computer players' focuses and weights and the armies' organisation and leaders last:
// every army and navy without a leader takes its nation's first free leader of its kind.
constexpr finishing_step finishing_steps[] = {
	{"state instances", [](finishing& f) { nations::create_initial_state_instances(f.s); return true; }},
	{"array widths", [](finishing& f) {
		dcon::size_all_arrays(f.s);
		size_global_flags(f.s);
		f.demographics_mapped.start(f.s);
		return true;
	}},
	{"missing nations", [](finishing& f) { make_missing_nations(f.s); return true; }},
	{"ranking lists", [](finishing& f) { size_ranking_lists(f.s); return true; }},
	{"starting technologies", [](finishing& f) { apply_starting_technologies(f.s); return true; }},
	{"starting inventions", [](finishing& f) { apply_starting_inventions(f.s); return true; }},
	// The units' values as a load derives them: the base values of each unit type and of the army's
	// and navy's base types under the held technologies and inventions. Without them the unit scores,
	// and with them the military scores and the great powers of the start, would count the
	// technologies' bonuses alone.
	{"unit values", [](finishing& f) { rebuild_technology_effects(f.s); return true; }},
	// The flag files are looked for while the map thread finishes: the tags and government types are
	// all read by now, and the warnings keep their place at the flags step.
	{"map images", [](finishing& f) {
		f.flags = find_flag_files(f.s);
		f.map_thread.join(f.err);
		return true;
	}},
	{"adjacency classes", [](finishing& f) { parsers::classify_adjacencies(f.s); return true; }},
	{"province terrain", [](finishing& f) { parsers::set_province_terrain(f.s, f.context); return true; }},
	{"lakes", [](finishing& f) { parsers::mark_lakes(f.s); return true; }},
	{"impassable provinces", [](finishing& f) { parsers::mark_impassable_provinces(f.s, f.context); return true; }},
	{"ports", [](finishing& f) { parsers::set_port_locations(f.s); return true; }},
	{"resource worker types", [](finishing& f) { parsers::fix_rgo_worker_types(f.s); return true; }},
	{"owner governments", [](finishing& f) { return every_owner_has_a_government(f.s, f.err); }},
	{"button scripts", [](finishing& f) { parsers::compile_button_scripts(f.s, f.err, f.context); return true; }},
	{"unit locations", [](finishing& f) { check_unit_locations(f.s, f.err); return true; }},
	{"flags", [](finishing& f) { report_missing_flags(f.s, f.err, f.flags); return true; }},
	{"regiments of other owners", [](finishing& f) { move_regiments_to_their_owners(f.s, f.err); return true; }},
	{"revanchism", [](finishing& f) { nations::update_revanchism(f.s); return true; }},
	{"government ids", [](finishing& f) { check_government_ids(f.s, f.err); return true; }},
	{"province states", [](finishing& f) { check_province_states(f.s, f.err, f.context); return true; }},
	{"history decisions", [](finishing& f) { run_history_decisions(f.s, f.context); return true; }},
	{"rule tables", [](finishing& f) { rebuild_rule_tables(f.s); return true; }},
	{"demographics", [](finishing& f) {
		f.demographics_mapped.wait();
		demographics::regenerate_from_pop_data(f.s);
		return true;
	}},
	{"economy", [](finishing& f) { economy::initialize(f.s); return true; }},
	{"pop ideologies and issues", [](finishing& f) { culture::init_pop_ideology_and_issue_support(f.s); return true; }},
	// Between the two recounts the economy writes, of what the sums and their dominant values are made
	// from, only the pops' employment (the RGOs' and factories' hiring) and their three needs
	// satisfactions (with their savings, which no key reads); the pops' starting support writes only
	// their ideology and issue shares (and their support marks). Neither writes a pop's size, type,
	// culture, religion, province, movement, consciousness, militancy or literacy, nor the provinces'
	// owners, states, colonial marks or the accepted cultures, nor any sum. So only the keys of those
	// three columns and the shares' dominant values are recounted; every other key and value is what
	// the first recount made, which is what a full one would make again. What reads the sums between
	// the two (the RGO sizes and the RGOs', factories' and artisans' hiring read the types' sizes; the
	// support's conditions may read any key or dominant value) reads the first recount's values, as
	// before.
	{"demographics again", [](finishing& f) {
		demographics::regenerate_from_changed_pop_data(f.s, {.employment = true, .needs = true, .shares = true});
		return true;
	}},
	// The starting sliders the economy set, into the bounds of the rebuilt tables (the refresh after
	// a load keeps saved sliders as they are).
	{"budget bounds", [](finishing& f) { economy::bound_all_budget_settings(f.s); return true; }},
	{"scores and rankings", [](finishing& f) { compute_starting_scores(f.s); return true; }},
	{"great powers", [](finishing& f) {
		set_starting_great_powers(f.s);
		economy::give_great_powers_starting_treasury(f.s);
		return true;
	}},
	{"slaves", [](finishing& f) { fix_starting_slaves(f.s); return true; }},
	{"missing resources", [](finishing& f) { parsers::check_missing_rgos(f.s, f.err); return true; }},
	{"computer players", [](finishing& f) {
		ai::identify_focuses(f.s);
		ai::compute_technology_weights(f.s);
		ai::update_influence_targets(f.s);
		ai::update_national_focuses(f.s);
		return true;
	}},
	{"organisation", [](finishing& f) { military::recover_org(f.s); return true; }},
	{"unit leaders", [](finishing& f) { military::give_leaders_to_units(f.s); return true; }},
};

} // namespace

// The engine's derived data (sys::fill_unsaved_data) lives in the layer above; the engine fills it
// right after a build that is not fatal.
void finish_scenario(state& s, parsers::error_handler& err, parsers::scenario_building_context& context, map_image_thread& map_thread,
	std::function<void(std::string_view step)> const& step_done) {
	finishing f{s, err, context, map_thread, {}, {}};
	for(auto const& step : finishing_steps) {
		// The reports of a step are counted, and cut at the per-file limit, under the step's own
		// name, not under the history file read last.
		err.file_name = "finishing (" + std::string(step.name) + ")";
		if(!step.run(f))
			return;
		if(step_done)
			step_done(step.name);
	}
}

} // namespace sys

namespace parsers {

void compile_button_scripts(sys::state& s, error_handler& err, scenario_building_context& context) {
	static constexpr auto both_kinds = make_report("Button ", report::name, " in ", report::file,
		" has both province and nation scripting set\n");
	using trigger::slot_contents;
	auto& gui = context.gfx_context.ui_defs.gui;
	auto const previous_file = std::move(err.file_name);
	context.gfx_context.button_scripts.drain([&](pending_button_script& script) {
		if(!script.target)
			return; // a repeated block, or a button whose record was not stored
		ENGINE_ASSERT(size_t(script.target.index()) < gui.size(), "a script block names a GUI record that does not exist");
		auto& def = gui[size_t(script.target.index())];
		ENGINE_ASSERT(ui::get_kind(def) == ui::element_kind::button, "a script block names a GUI record that is no button");
		auto& button = def.data.button;
		err.file_name = script.file_name;
		bool const nation = script.kind == button_script_pass::nation_allows || script.kind == button_script_pass::nation_effects;
		bool const allow = script.kind == button_script_pass::nation_allows || script.kind == button_script_pass::province_allows;
		if(!nation && (button.button_flags & ui::button_is_nation_script) != 0) {
			err.error(both_kinds, s.to_string_view(dcon::text_key(def.name)), 0);
			return;
		}
		// A nation button's scripts see the nation in every slot; a province button's the province
		// as main and this, and the nation pressing it as from.
		auto const own = nation ? slot_contents::nation : slot_contents::province;
		if(allow) {
			trigger_building_context t(context, own, own, slot_contents::nation);
			button.allow = make_trigger(script.tokens, err, t).value;
		} else {
			effect_building_context e(context, own, own, slot_contents::nation);
			button.effect = make_effect(script.tokens, err, e).value;
		}
		button.button_flags |= nation ? ui::button_is_nation_script : ui::button_is_province_script;
	});
	err.file_name = previous_file;
}

} // namespace parsers

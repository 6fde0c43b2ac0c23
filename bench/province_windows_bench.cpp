// The in-game root's map icons: one element per province and kind made and put in front of the
// icon root, for 3,000 provinces and for 16,500 (5.5 times as many, about 70,000 icons: the
// container holds at most 17,000 provinces), against constructing as many plain elements alone; and
// the insertion of each icon at the front one by one, which the root's single move replaces.
// The go-to box's search per keystroke over the province names of the generated world at scales 1,
// 2 and 3 (2,975, 6,000 and 8,967 provinces; the generator does not finish its unique names at scale
// 4 and above), against a plain prefix compare over a vector of the same names, lower-cased once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/built_world.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/windows/province/minimap.hpp"
#include "text/locales.hpp"
#include "text/names.hpp"

#include "core/interface/gui_element_definition.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/frame/ingame_root.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"

namespace {

struct icon : ui::element {
	dcon::province_id p;
};

ui::owned_element make_icon(sys::state& s, ui::element_definition_id d, dcon::province_id p) {
	auto made = ui::make_element<icon>(s, d);
	if(made)
		made->p = p;
	return made;
}

// A world of n provinces, four in five land and three in ten with a port, with the icons' definitions.
struct icon_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	ui::element_definition_id definition;
	explicit icon_world(uint32_t n) {
		auto& s = *state;
		if(!s.container.province_resize(n))
			std::abort();
		s.province_definitions.first_sea_province = dcon::province_id::from_index(n * 4 / 5);
		for(uint32_t i = 0; i < n; i += 3)
			s.container.province.port_to[dcon::province_id::from_index(i)] = dcon::province_id::from_value(n);
		auto d = ui::make_element_definition(ui::element_kind::window);
		d.name = s.add_key_utf8("bench_mapicon").value;
		d.flags |= ui::flag_top_level;
		d.size_x = 20;
		d.size_y = 20;
		s.ui_definitions.gui.push_back(d);
		definition = ui::element_definition_id(uint16_t(s.ui_definitions.gui.size()));
		ui::fill_definitions_by_name(s);
		ui::install_default_factory(s);
		ui::make_interface_roots(s);
	}
};

// The unit rows of the root's table, with a maker of plain icons.
constexpr ui::map_icon_row rows[] = {
	{"bench_mapicon", ui::icon_provinces::every, ui::icon_root::units, &make_icon},
	{"bench_mapicon", ui::icon_provinces::every, ui::icon_root::units, &make_icon},
	{"bench_mapicon", ui::icon_provinces::with_port, ui::icon_root::units, &make_icon},
	{"bench_mapicon", ui::icon_provinces::land, ui::icon_root::units, &make_icon},
	{"bench_mapicon", ui::icon_provinces::every, ui::icon_root::units, &make_icon},
};

uint32_t provinces_at(int64_t count) {
	return uint32_t(count);
}

void bm_root_icons(benchmark::State& st) {
	icon_world w(provinces_at(st.range(0)));
	size_t made = 0;
	for(auto _ : st) {
		st.PauseTiming();
		w.state->ui_data.units_root->children = std::vector<ui::owned_element>();
		st.ResumeTiming();
		ui::create_map_icons(*w.state, rows);
		made = w.state->ui_data.units_root->children.size();
		benchmark::DoNotOptimize(made);
	}
	st.counters["icons"] = double(made);
}

// The baseline: as many plain elements made from the same definition, kept in a vector.
void bm_plain_elements(benchmark::State& st) {
	icon_world w(provinces_at(st.range(0)));
	auto& s = *w.state;
	size_t count = 0;
	for(auto const& row : rows)
		count += ui::icon_provinces_of(s, row.provinces).size();
	std::vector<ui::owned_element> kept;
	for(auto _ : st) {
		st.PauseTiming();
		kept = std::vector<ui::owned_element>(); // the last made are destroyed untimed, as the root's are
		st.ResumeTiming();
		// A new vector each time, as the root gathers into one.
		std::vector<ui::owned_element> made;
		made.reserve(count);
		for(size_t i = 0; i < count; ++i)
			made.push_back(make_icon(s, w.definition, dcon::province_id::from_index(i % 60000)));
		benchmark::DoNotOptimize(made.data());
		st.PauseTiming();
		kept = std::move(made);
		st.ResumeTiming();
	}
	st.counters["icons"] = double(count);
}

// Each icon put at the front on its own, as a plain container does it: quadratic in the icons.
void bm_front_one_by_one(benchmark::State& st) {
	icon_world w(provinces_at(st.range(0)));
	auto& s = *w.state;
	for(auto _ : st) {
		st.PauseTiming();
		s.ui_data.units_root->children.clear();
		st.ResumeTiming();
		for(auto const& row : rows)
			for(auto const p : ui::icon_provinces_of(s, row.provinces))
				s.ui_data.units_root->add_child_to_front(make_icon(s, w.definition, p));
		benchmark::DoNotOptimize(s.ui_data.units_root->children.data());
	}
}

// ---- the go-to search

// A generated world built at a scale (in tenths), its province names and the keystrokes typed: the
// first one to eight letters of the names of eight provinces spread over the list.
struct named_world {
	bench::generated_folder folder;
	std::unique_ptr<sys::state> state;
	std::vector<std::string> lowered_names; // by province index
	std::vector<std::string> keystrokes;    // the box's text after each key
	explicit named_world(int64_t tenths) : folder("goto_bench", double(tenths) / 10.0), state(bench::build_world(folder.path)) {
		auto& s = *state;
		// The locale's texts: the names the player reads, not their keys.
		if(!s.file_roots.set_assets_folder(ENGINE_BUILD_ASSETS_DIR))
			std::abort();
		text::start_locale(s);
		uint32_t const count = s.container.province_size();
		for(uint32_t i = 0; i < count; ++i) {
			auto name = text::key_to_plain_string(s, s.container.province.name[dcon::province_id::from_index(i)]);
			for(auto& ch : name)
				if(ch >= 'A' && ch <= 'Z')
					ch = char(ch - 'A' + 'a');
			lowered_names.push_back(std::move(name));
		}
		for(uint32_t k = 0; k < 8; ++k) {
			auto const p = dcon::province_id::from_index(uint64_t(count) * (2 * k + 1) / 16);
			auto const name = text::key_to_plain_string(s, s.container.province.name[p]);
			for(size_t n = 1; n <= name.size() && n <= 8; ++n)
				keystrokes.push_back(name.substr(0, n));
		}
	}
};

named_world& named_world_at(int64_t tenths) {
	static std::map<int64_t, std::unique_ptr<named_world>> worlds;
	auto& w = worlds[tenths];
	if(!w)
		w = std::make_unique<named_world>(tenths);
	return *w;
}

// The plain search: the typed text lower-cased, then one prefix compare per kept name.
std::vector<dcon::province_id> plain_prefix_search(std::vector<std::string> const& names, std::string_view typed) {
	std::vector<dcon::province_id> found;
	if(typed.empty())
		return found;
	std::string prefix(typed);
	for(auto& ch : prefix)
		if(ch >= 'A' && ch <= 'Z')
			ch = char(ch - 'A' + 'a');
	for(size_t i = 0; i < names.size(); ++i)
		if(std::string_view(names[i]).starts_with(prefix))
			found.push_back(dcon::province_id::from_index(i));
	return found;
}

// One iteration is one keystroke; the keystrokes of the eight names are typed in turn. The matches
// of every keystroke are checked against the plain search's once, before timing.
template<bool Plain>
void goto_keystroke(benchmark::State& st) {
	auto& w = named_world_at(st.range(0));
	auto& s = *w.state;
	size_t matches = 0;
	// The box makes its names once when it opens; a keystroke searches them.
	ui::province_name_index names;
	ui::build_province_name_index(s, names);
	for(auto const& typed : w.keystrokes) {
		auto const ours = ui::find_provinces_by_name_prefix(names, typed);
		if(ours != plain_prefix_search(w.lowered_names, typed)) {
			st.SkipWithError("the go-to search and the plain search disagree");
			return;
		}
		matches += ours.size();
	}
	size_t at = 0;
	for(auto _ : st) {
		auto const& typed = w.keystrokes[at];
		at = at + 1 == w.keystrokes.size() ? 0 : at + 1;
		if constexpr(Plain) {
			auto found = plain_prefix_search(w.lowered_names, typed);
			benchmark::DoNotOptimize(found.data());
		} else {
			auto found = ui::find_provinces_by_name_prefix(names, typed);
			benchmark::DoNotOptimize(found.data());
		}
	}
	st.counters["provinces"] = double(s.container.province_size());
	st.counters["matches_per_key"] = double(matches) / double(w.keystrokes.size());
}
void goto_search(benchmark::State& st) {
	goto_keystroke<false>(st);
}
void plain_prefix(benchmark::State& st) {
	goto_keystroke<true>(st);
}

} // namespace

BENCHMARK(goto_search)->ArgName("scale_tenths")->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(plain_prefix)->ArgName("scale_tenths")->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_plain_elements)->Arg(3000)->Arg(16500)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_root_icons)->Arg(3000)->Arg(16500)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_front_one_by_one)->Arg(3000)->Unit(benchmark::kMillisecond);

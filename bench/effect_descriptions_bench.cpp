// The effect and modifier descriptions on the generated full-size world.
//
// A random pop scope (`random_pop = { ... }` with a member that does nothing) on the nation with the
// most pops: described (the candidates gathered and one drawn as execution draws it, the heading and
// the member's line laid out) against effect::execute of the same node on the same state (the member
// changes nothing). Both walk the same candidate list, so the ratio is what the text costs.
//
// Every event effect of the world (immediate effects and options, national events for the nation with
// the most pops, provincial events for its capital), described one after another, against writing
// the same number of lines with text::add_key_name_line alone; the ratio is what the describers add
// over laying out a line. The state's checksum is taken before and after: describing changes nothing.
//
// A frame of the interface in game with the largest event effect's tooltip open (rebuilt every frame)
// against the same frame with the mouse over nothing: what an open effect tooltip adds to a frame.
//
// The explanation of one national value for the nation with the most provinces
// (`ui::active_modifiers_description`), in time per call, against a plain loop that sums the same
// value over the same kinds of source (national value, school, timed modifiers, technologies,
// inventions, the provinces' terrain, climate and continent) without writing anything.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/frame/frame.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/roots.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/framework/element.hpp"
#include "gui/framework/interface_state.hpp"
#include "core/interface/interface_members.hpp"
#include "descriptions/descriptions.hpp"
#include "descriptions/effects/effect_describers.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "parsing/interface/font_ids.hpp"
#include "script/effect/store.hpp"
#include "network/save_stream.hpp"
#include "text/lines.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/shaping.hpp"

namespace {

namespace fsys = std::filesystem;

struct description_world {
	std::unique_ptr<sys::state> state;
	fsys::path fonts;
	text::font_id body = 0;
	dcon::nation_id most_pops;
	dcon::nation_id most_provinces;
	size_t pops = 0;
	dcon::effect_key random_pop;

	description_world() {
		static bench::generated_folder const folder("descriptions_bench");
		state = bench::build_world(folder.path);
		fonts = fsys::temp_directory_path() / ("descriptions_bench_" + std::to_string(getpid()));
		fsys::create_directories(fonts);
		std::error_code ec;
		fsys::create_directory_symlink(ENGINE_BUILD_ASSETS_DIR, fonts / "assets", ec);
		(void)chdir(fonts.c_str());
		(void)state->file_roots.add_root(".");
		state->user_settings.use_classic_fonts = 0;
		auto& loc = state->container.locale;
		auto const l = state->container.create_locale();
		auto set = [&](auto& column, std::string_view s) {
			column.assign(l, std::span<uint8_t const>(reinterpret_cast<uint8_t const*>(s.data()), s.size()));
		};
		set(loc.locale_name, "en-US");
		set(loc.body_font, "DejaVuSans.ttf");
		set(loc.header_font, "DejaVuSerif.ttf");
		set(loc.map_font, "DejaVuSans-Bold.ttf");
		text::load_locale_fonts(*state, l);
		body = text::name_to_font_id(*state, "arial_14");

		auto const& c = state->container;
		size_t most = 0;
		size_t most_owned = 0;
		for(auto n : c.nation_range()) {
			size_t count = 0;
			for(auto po : c.province_ownership_of_nation(n))
				count += c.pop_location_of_province(dcon::province_id(po)).size();
			if(count > most) {
				most = count;
				most_pops = n;
			}
			if(size_t const owned = c.province_ownership_of_nation(n).size(); owned > most_owned) {
				most_owned = owned;
				most_provinces = n;
			}
		}
		pops = most;
		random_pop = sys::commit_effect_data(*state,
			{uint16_t(effect::x_pop_scope_nation | effect::is_random_scope), 2, uint16_t(effect::no_effect | effect::no_payload)});
	}
	~description_world() {
		std::error_code ec;
		fsys::remove_all(fonts, ec);
	}
	text::layout_parameters parameters() const {
		text::layout_parameters p;
		p.right = 400;
		p.bottom = 30000;
		p.font_id = body;
		p.default_colour = text::text_colour::white;
		return p;
	}
};

description_world& world() {
	static description_world w;
	return w;
}

void random_pop_described(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	text::layout l;
	uint32_t pair = 0;
	for(auto _ : st) {
		text::begin_text_frame(s);
		text::multi_column_layout writer(s, l, w.parameters(), 20);
		ui::effect_description(s, writer, w.random_pop, w.most_pops.index(), w.most_pops.index(), -1, ++pair, 77);
		benchmark::DoNotOptimize(l.chunks.size());
	}
	st.counters["candidates"] = double(w.pops);
}
BENCHMARK(random_pop_described)->Unit(benchmark::kMicrosecond);

void random_pop_executed(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	uint32_t pair = 0;
	for(auto _ : st)
		benchmark::DoNotOptimize(effect::execute(s, w.random_pop, w.most_pops.index(), w.most_pops.index(), -1, ++pair, 77));
	st.counters["candidates"] = double(w.pops);
}
BENCHMARK(random_pop_executed)->Unit(benchmark::kMicrosecond);

// Each event effect with its slots.
struct described_effect {
	dcon::effect_key key;
	int32_t primary;
	int32_t this_slot;
};
std::vector<described_effect> event_effects_of(description_world const& w) {
	auto const& c = w.state->container;
	std::vector<described_effect> out;
	int32_t const n = w.most_pops.index();
	int32_t const capital = c.nation.capital[w.most_pops].index();
	for(auto e : c.national_event_range()) {
		if(auto const k = c.national_event.immediate_effect[e])
			out.push_back({k, n, n});
		for(auto const& o : c.national_event.options[e])
			if(o.effect)
				out.push_back({o.effect, n, n});
	}
	for(auto e : c.provincial_event_range()) {
		if(auto const k = c.provincial_event.immediate_effect[e])
			out.push_back({k, capital, n});
		for(auto const& o : c.provincial_event.options[e])
			if(o.effect)
				out.push_back({o.effect, capital, n});
	}
	return out;
}

void event_effects_described(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto const effects = event_effects_of(w);
	auto const before = network::state_checksum(s);
	text::layout l;
	size_t lines = 0;
	for(auto _ : st) {
		text::begin_text_frame(s);
		lines = 0;
		for(auto const& e : effects) {
			text::multi_column_layout writer(s, l, w.parameters(), 20);
			ui::effect_description(s, writer, e.key, e.primary, e.this_slot, -1, 7, 11);
			lines += size_t(l.number_of_lines);
		}
		benchmark::DoNotOptimize(lines);
	}
	if(network::state_checksum(s) != before)
		st.SkipWithError("describing changed the state");
	st.counters["effects"] = double(effects.size());
	st.counters["lines"] = double(lines);
}
BENCHMARK(event_effects_described)->Unit(benchmark::kMillisecond);

void event_effect_lines_alone(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	auto const effects = event_effects_of(w);
	// The lines the descriptions write, one effect at a time.
	std::vector<int32_t> counts;
	text::layout l;
	for(auto const& e : effects) {
		text::multi_column_layout writer(s, l, w.parameters(), 20);
		ui::effect_description(s, writer, e.key, e.primary, e.this_slot, -1, 7, 11);
		counts.push_back(l.number_of_lines);
	}
	for(auto _ : st) {
		text::begin_text_frame(s);
		for(auto count : counts) {
			text::multi_column_layout writer(s, l, w.parameters(), 20);
			for(int32_t i = 0; i < count; ++i)
				text::add_key_name_line(s, writer, "event_fires");
		}
		benchmark::DoNotOptimize(l.chunks.size());
	}
}
BENCHMARK(event_effect_lines_alone)->Unit(benchmark::kMillisecond);

// A frame of the interface in game with an effect's tooltip open (its element asks for the tooltip to
// be rebuilt every frame), against the same frame with the mouse over nothing: what the open tooltip
// adds to a frame. The effect is the event effect of the world with the most lines.
class effect_tip_element : public ui::element {
public:
	described_effect shown{};
	ui::tooltip_behavior tooltip_kind(sys::state&) override {
		return ui::tooltip_behavior::rebuilt_every_frame;
	}
	ui::message_result test_mouse(sys::state&, int32_t, int32_t, ui::mouse_probe probe) override {
		return probe == ui::mouse_probe::tooltip ? ui::message_result::consumed : ui::message_result::unseen;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		ui::effect_description(s, contents, shown.key, shown.primary, shown.this_slot, -1, 7, 11);
	}
};
uint32_t no_texture(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}
struct tooltip_frame {
	ogl::recording_sink sink;
	effect_tip_element* tip = nullptr;
	int32_t lines = 0;
	explicit tooltip_frame(description_world& w) {
		auto& s = *w.state;
		described_effect largest{};
		text::layout l;
		for(auto const& e : event_effects_of(w)) {
			text::multi_column_layout writer(s, l, w.parameters(), 20);
			ui::effect_description(s, writer, e.key, e.primary, e.this_slot, -1, 7, 11);
			if(l.number_of_lines > lines) {
				lines = l.number_of_lines;
				largest = e;
			}
		}
		s.ui_data.textures.handle = &no_texture;
		if(!s.ui_data.root)
			ui::make_interface_roots(s);
		ui::switch_scene(s, ui::scene_id::in_game);
		s.window_size.x_size = 1280;
		s.window_size.y_size = 720;
		auto& root = *s.ui_data.root;
		root.base_data.size_x = 1280;
		root.base_data.size_y = 720;
		auto made = std::make_unique<effect_tip_element>();
		made->base_data.position_x = 100;
		made->base_data.position_y = 100;
		made->base_data.size_x = 40;
		made->base_data.size_y = 40;
		made->shown = largest;
		tip = made.get();
		root.add_child_to_front(std::move(made));
		sink.install(s);
	}
};
void frame_with(benchmark::State& st, bool open) {
	auto& w = world();
	auto& s = *w.state;
	static tooltip_frame frame(w);
	// Over the element, or over the empty corner of the root.
	s.mouse_state.mouse_x = open ? 110 : 1270;
	s.mouse_state.mouse_y = open ? 110 : 710;
	auto const now = std::chrono::steady_clock::now();
	ui::on_frame_ui(s, now);
	for(auto _ : st) {
		frame.sink.clear();
		text::begin_text_frame(s);
		ui::on_frame_ui(s, now);
		benchmark::ClobberMemory();
	}
	bool const shown = s.ui_data.last_tooltip_element == frame.tip && s.ui_data.tooltip_text;
	if(shown != open)
		st.SkipWithError(open ? "the tooltip did not open" : "a tooltip opened");
	st.counters["lines"] = double(frame.lines);
}
void frame_with_effect_tooltip(benchmark::State& st) {
	frame_with(st, true);
}
void frame_without_tooltip(benchmark::State& st) {
	frame_with(st, false);
}
BENCHMARK(frame_with_effect_tooltip)->Unit(benchmark::kMicrosecond);
BENCHMARK(frame_without_tooltip)->Unit(benchmark::kMicrosecond);

constexpr auto value = uint32_t(sys::national_mod_offsets::research_points_modifier);

void active_modifiers_explained(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	text::layout l;
	for(auto _ : st) {
		text::begin_text_frame(s);
		text::multi_column_layout writer(s, l, w.parameters(), 20);
		ui::active_modifiers_description(s, writer, w.most_provinces, 15, value, true);
		benchmark::DoNotOptimize(l.chunks.size());
	}
	st.counters["provinces"] = double(s.container.province_ownership_of_nation(w.most_provinces).size());
}
BENCHMARK(active_modifiers_explained)->Unit(benchmark::kMicrosecond);

float value_of(sys::state const& s, dcon::modifier_id m) {
	if(!m)
		return 0.0f;
	auto const& r = s.container.modifier.national_values[m];
	float sum = 0.0f;
	for(uint32_t i = 0; i < sys::modifier_definition_size && r.offsets[i] != 0; ++i)
		if(r.offsets[i] == value)
			sum += r.values[i];
	return sum;
}

void active_modifiers_summed(benchmark::State& st) {
	auto& w = world();
	auto const& s = *w.state;
	auto const& c = s.container;
	auto const n = w.most_provinces;
	for(auto _ : st) {
		float sum = value_of(s, c.nation.national_value[n]) + value_of(s, c.nation.tech_school[n]);
		for(auto const& e : c.nation.current_modifiers.get(n))
			sum += value_of(s, dcon::modifier_id(e.mod_id));
		for(uint32_t i = 0; i < c.technology_size(); ++i)
			if(c.nation.active_technologies.get(n, dcon::technology_id::from_index(int32_t(i))))
				sum += value_of(s, c.technology.modifier[dcon::technology_id::from_index(int32_t(i))]);
		for(uint32_t i = 0; i < c.invention_size(); ++i)
			if(c.nation.active_inventions.get(n, dcon::invention_id::from_index(int32_t(i))))
				sum += value_of(s, c.invention.modifier[dcon::invention_id::from_index(int32_t(i))]);
		for(auto p : c.province_ownership_of_nation(n)) {
			auto const q = dcon::province_id(p);
			sum += value_of(s, c.province.terrain[q]) + value_of(s, c.province.climate[q]) + value_of(s, c.province.continent[q]);
		}
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(active_modifiers_summed)->Unit(benchmark::kMicrosecond);

} // namespace

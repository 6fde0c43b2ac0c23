// Condition descriptions: a made 200-node condition of every leaf family with scopes three deep,
// described with marks and with bullets, against evaluating it and against laying out as many lines
// of the same length as plain text; the fixture decision's allow tooltip against laying out its
// heading and its finished line laid out as plain text.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/built_world.hpp"
#include "core/settings/user_settings.hpp"
#include "descriptions/conditions/frame.hpp"
#include "descriptions/descriptions.hpp"
#include "parsing/interface/font_ids.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/fonts.hpp"
#include "text/layout.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/shaping.hpp"

namespace {

namespace fsys = std::filesystem;

// Counts the boxes a description closes and the bytes of their plain texts, for the baseline.
class counting_layout final : public text::layout_base {
public:
	int32_t boxes = 0;
	counting_layout(text::layout& l, text::layout_parameters const& p) : text::layout_base(l, p, false) { }
	void close_box(text::layout_box& box) override {
		end_line(box, 0);
		++boxes;
	}
};

struct world_t {
	std::unique_ptr<sys::state> state;
	fsys::path fonts;
	text::font_id body = 0;
	dcon::trigger_key made;   // the 200-node condition
	dcon::trigger_key allow;  // the fixture decision's allow
	int32_t nation = 0;

	world_t() {
		state = bench::build_world(fsys::path(ENGINE_FIXTURE_WORLD));
		fonts = fsys::temp_directory_path() / ("descriptions_bench_" + std::to_string(getpid()));
		fsys::create_directories(fonts);
		std::error_code ec;
		fsys::create_directory_symlink(ENGINE_BUILD_ASSETS_DIR, fonts / "assets", ec);
		(void)chdir(fonts.c_str());
		(void)state->file_roots.add_root(".");
		state->user_settings.use_classic_fonts = 0;
		state->user_settings.spoilers = 1;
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
		nation = 0;
		for(auto d : state->container.decision_range())
			if(state->to_string_view(state->container.decision.name[d]) == "found_academy_title")
				allow = state->container.decision.allow[d];
		made = make_condition();
	}
	~world_t() {
		std::error_code ec;
		fsys::remove_all(fonts, ec);
	}

	// Nation leaves of every family (each leaf code whose main slot is a nation or any, payload ids
	// 1), in groups of moving and keeping scopes three deep: 200 nodes.
	dcon::trigger_key make_condition() {
		std::vector<uint16_t> leaves;
		for(uint16_t code = 1; code < trigger::first_scope_code && leaves.size() < 800; ++code) {
			auto const k = trigger::main_kinds[code];
			if((k != trigger::code_kind::nation && k != trigger::code_kind::any) || !trigger::code_is_defined(code))
				continue;
			if(code == trigger::codes::test || code == trigger::codes::spare_always_true)
				continue;
			leaves.push_back(uint16_t(code | trigger::association_ge));
			for(int i = 0; i < trigger::data_sizes[code]; ++i)
				leaves.push_back(1);
		}
		std::vector<uint16_t> words;
		auto open = [&](uint16_t code) {
			words.push_back(code);
			words.push_back(0);
			return words.size() - 2;
		};
		auto close = [&](size_t at) { words[at + 1] = uint16_t(words.size() - at - 1); };
		size_t const top = open(trigger::codes::generic_scope);
		int32_t nodes = 1;
		size_t leaf = 0;
		uint16_t const movers[] = {trigger::codes::overlord_scope, trigger::codes::sphere_owner_scope,
			trigger::codes::country_scope_nation, uint16_t(trigger::codes::generic_scope | trigger::is_disjunctive_scope)};
		for(int group = 0; nodes < 200; ++group) {
			size_t const a = open(movers[group % 4]);
			size_t const b = open(movers[(group + 1) % 4]);
			size_t const c = open(trigger::codes::generic_scope);
			nodes += 3;
			for(int i = 0; i < 6 && nodes < 200; ++i, ++nodes) {
				if(leaf >= leaves.size())
					leaf = 0;
				size_t const length = 1 + size_t(trigger::data_sizes[leaves[leaf] & trigger::code_mask]);
				words.insert(words.end(), leaves.begin() + ptrdiff_t(leaf), leaves.begin() + ptrdiff_t(leaf + length));
				leaf += length;
			}
			close(c);
			close(b);
			close(a);
		}
		close(top);
		state->trigger_data_indices.push_back(int32_t(state->trigger_data.size()));
		state->trigger_data.insert(state->trigger_data.end(), words.begin(), words.end());
		return dcon::trigger_key(uint16_t(state->trigger_data_indices.size() - 1));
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

world_t& world() {
	static world_t w;
	return w;
}

// Describes the made condition; range(0) 1: marks (each line evaluated), 0: bullets.
void describe_made(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	bool const marks = st.range(0) != 0;
	text::layout l;
	int32_t boxes = 0;
	for(auto _ : st) {
		text::begin_text_frame(s);
		l = text::layout{};
		counting_layout writer(l, w.parameters());
		auto const offset = s.trigger_data_indices[w.made.value];
		ui::describe_condition_node(s.trigger_data.data() + offset, s, writer, w.nation, w.nation, -1, 0, marks);
		boxes = writer.boxes;
		benchmark::DoNotOptimize(l.chunks.data());
	}
	st.counters["lines"] = double(boxes);
}
BENCHMARK(describe_made)->ArgName("marks")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Baseline: the same condition evaluated.
void evaluate_made(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	for(auto _ : st)
		benchmark::DoNotOptimize(trigger::evaluate(s, w.made, w.nation, w.nation, -1));
}
BENCHMARK(evaluate_made)->Unit(benchmark::kMicrosecond);

// Baseline: as many lines as the description writes, each a bullet and a 40-byte text, laid out as
// plain text.
void plain_lines(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	int32_t lines = 0;
	{
		text::layout l;
		counting_layout writer(l, w.parameters());
		auto const offset = s.trigger_data_indices[w.made.value];
		ui::describe_condition_node(s.trigger_data.data() + offset, s, writer, w.nation, w.nation, -1, 0, false);
		lines = writer.boxes;
	}
	std::string const line = "\xE2\x80\xA2 Prestige of this nation is at least 12";
	text::layout l;
	for(auto _ : st) {
		text::begin_text_frame(s);
		l = text::layout{};
		counting_layout writer(l, w.parameters());
		for(int32_t i = 0; i < lines; ++i) {
			auto b = text::open_layout_box(writer, 15 * (i % 3));
			text::add_unparsed_text_to_box(s, writer, b, line, text::text_colour::white, text::substitution{});
			writer.close_box(b);
		}
		benchmark::DoNotOptimize(l.chunks.data());
	}
	st.counters["lines"] = double(lines);
}
BENCHMARK(plain_lines)->Unit(benchmark::kMicrosecond);

// The fixture decision's allow as its tooltip writes it; range(0) 0: the heading and the same line
// (mark and text) laid out as plain text.
void decision_tooltip(benchmark::State& st) {
	auto& w = world();
	auto& s = *w.state;
	bool const full = st.range(0) != 0;
	text::layout l;
	for(auto _ : st) {
		text::begin_text_frame(s);
		l = text::layout{};
		text::multi_column_layout writer(s, l, w.parameters(), 10);
		auto b = text::open_layout_box(writer, 0);
		text::add_key_name_text_to_box(s, writer, b, "allow_reform_cond");
		writer.close_box(b);
		if(full) {
			ui::trigger_description(s, writer, w.allow, w.nation, w.nation, -1);
		} else {
			auto line = text::open_layout_box(writer, 0);
			text::add_check_icon_to_box(s, writer, line, 1);
			text::add_space_to_box(s, writer, line);
			text::add_unparsed_text_to_box(s, writer, line, "Prestige is at least 5.0", text::text_colour::white,
				text::substitution{});
			writer.close_box(line);
		}
		benchmark::DoNotOptimize(l.chunks.data());
	}
}
BENCHMARK(decision_tooltip)->ArgName("description")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

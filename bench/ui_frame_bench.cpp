// The interface's per-frame work on element trees of 1,000 to 8,000 elements (the update walk, the
// mouse probes, drawing into the recording sink, and the whole frame), each against one no-op
// virtual call per element, with the heap allocations per run counted; and the update after the
// game thread's announcements with up to 2,000 notifications against draining the ring alone.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/state.hpp"
#include "graphics/draw_sink.hpp"
#include "gui/framework/container.hpp"
#include "gui/frame/element_kinds.hpp"
#include "gui/frame/frame.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/scenes.hpp"
#include "gui/frame/roots.hpp"
#include "gui/framework/interface_state.hpp"

// Every heap allocation of the program is counted, so that a run can say how many it made. The
// memory goes back through one out-of-line function, so that the compiler does not pair the
// replaced operators' malloc and free with the new and delete expressions.
namespace {
std::atomic<uint64_t> allocations{0};
[[gnu::noinline]] void release(void* p) noexcept {
	std::free(p);
}
} // namespace
void* operator new(std::size_t n) {
	allocations.fetch_add(1, std::memory_order_relaxed);
	if(void* p = std::malloc(n ? n : 1))
		return p;
	std::abort();
}
void* operator new[](std::size_t n) {
	return operator new(n);
}
void operator delete(void* p) noexcept {
	release(p);
}
void operator delete[](void* p) noexcept {
	release(p);
}
void operator delete(void* p, std::size_t) noexcept {
	release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
	release(p);
}

namespace {

constexpr int16_t screen_width = 1280;
constexpr int16_t screen_height = 720;
constexpr int images_per_window = 49; // 7 x 7 icons of 16 pixels
constexpr int elements_per_window = images_per_window + 1;

uint32_t fake_handle(sys::state&, dcon::texture_id t, bool) {
	return 1000u + t.value;
}

// The in-game scene with `count` elements below its root: windows of 7 x 7 icons, alternately a
// plain sprite and a three-frame strip, laid out over the screen and overlapping where there are
// more than fit. The mouse rests on an icon of the window at the back, so that the probes ask every
// window in front of it first.
struct tree_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	ogl::recording_sink sink;
	std::vector<ui::element*> elements;
	uint64_t build_allocations = 0; // shows that the count is live

	explicit tree_world(int count) {
		auto const start = allocations.load();
		auto& s = *state;
		auto& defs = s.ui_definitions;
		ui::gfx_object plain{};
		plain.primary_texture_handle = dcon::texture_id::from_value(1);
		defs.gfx.push_back(plain);
		ui::gfx_object strip = plain;
		strip.primary_texture_handle = dcon::texture_id::from_value(2);
		strip.number_of_frames = 3;
		defs.gfx.push_back(strip);
		s.ui_data.textures.handle = &fake_handle;

		ui::make_interface_roots(s);
		auto& root = *s.ui_data.root;
		root.base_data.size_x = screen_width;
		root.base_data.size_y = screen_height;
		s.window_size.x_size = screen_width;
		s.window_size.y_size = screen_height;

		int const windows = count / elements_per_window;
		for(int w = 0; w < windows; ++w) {
			auto window = std::make_unique<ui::container>();
			window->base_data.position_x = int16_t((w % 9) * 140);
			window->base_data.position_y = int16_t(((w / 9) % 6) * 118);
			window->base_data.size_x = 7 * 18;
			window->base_data.size_y = 7 * 18;
			for(int i = 0; i < images_per_window; ++i) {
				auto icon = std::make_unique<ui::image>();
				icon->base_data = ui::make_element_definition(ui::element_kind::image);
				icon->base_data.data.image.sprite = uint16_t(1 + (i & 1));
				icon->base_data.position_x = int16_t((i % 7) * 18);
				icon->base_data.position_y = int16_t((i / 7) * 18);
				icon->base_data.size_x = 16;
				icon->base_data.size_y = 16;
				icon->frame = i % 3;
				elements.push_back(icon.get());
				window->add_child_to_back(std::move(icon));
			}
			elements.push_back(window.get());
			root.add_child_to_back(std::move(window));
		}
		ui::switch_scene(s, ui::scene_id::in_game);
		s.mouse_state.mouse_x = 3 * 18 + 5;
		s.mouse_state.mouse_y = 3 * 18 + 5;
		sink.install(s);
		// One frame first, so that the recording has its room and the tooltip its state.
		root.dispatch_render(s, 0, 0);
		sink.clear();
		build_allocations = allocations.load() - start;
	}
	ui::element& root() { return *state->ui_data.root; }
};

void report(benchmark::State& bs, tree_world const& w, uint64_t allocated) {
	bs.counters["elements"] = double(w.elements.size());
	bs.counters["allocs_per_run"] = double(allocated) / double(bs.iterations());
	bs.counters["allocs_to_build"] = double(w.build_allocations);
	bs.SetItemsProcessed(int64_t(bs.iterations()) * int64_t(w.elements.size()));
}

// The baseline: one call per element of the same tree through its virtual on_update, which no
// element here overrides (it does nothing).
void noop_virtual_per_element(benchmark::State& bs) {
	tree_world w(int(bs.range(0)));
	auto& s = *w.state;
	auto const before = allocations.load();
	for(auto _ : bs) {
		for(auto* e : w.elements)
			e->on_update(s);
		benchmark::ClobberMemory();
	}
	report(bs, w, allocations.load() - before);
}

void tree_update(benchmark::State& bs) {
	tree_world w(int(bs.range(0)));
	auto& s = *w.state;
	auto const before = allocations.load();
	for(auto _ : bs) {
		w.root().dispatch_update(s);
		benchmark::ClobberMemory();
	}
	report(bs, w, allocations.load() - before);
}

void tree_probes(benchmark::State& bs) {
	tree_world w(int(bs.range(0)));
	auto& s = *w.state;
	auto const before = allocations.load();
	for(auto _ : bs) {
		auto const p = ui::probe_under_mouse(s, &w.root());
		benchmark::DoNotOptimize(p.click.under_mouse);
		benchmark::DoNotOptimize(p.tip.under_mouse);
	}
	report(bs, w, allocations.load() - before);
	if(!ui::probe_under_mouse(s, &w.root()).click.under_mouse)
		bs.SkipWithError("the probes found no element under the mouse");
}

void tree_render(benchmark::State& bs) {
	tree_world w(int(bs.range(0)));
	auto& s = *w.state;
	auto const before = allocations.load();
	for(auto _ : bs) {
		w.sink.clear();
		w.root().dispatch_render(s, 0, 0);
		benchmark::ClobberMemory();
	}
	report(bs, w, allocations.load() - before);
	bs.counters["primitives"] = double(w.sink.records().size());
	if(w.sink.records().size() != size_t(w.elements.size() / elements_per_window * images_per_window))
		bs.SkipWithError("not every icon was drawn");
}

// The whole frame as the window loop runs it, with a refresh asked for each time (so the tree is
// updated too), drawing into the recording sink.
void whole_frame(benchmark::State& bs) {
	tree_world w(int(bs.range(0)));
	auto& s = *w.state;
	auto const now = std::chrono::steady_clock::now();
	s.ui_refresh_requested.store(1);
	ui::on_frame_ui(s, now);
	auto const before = allocations.load();
	for(auto _ : bs) {
		w.sink.clear();
		s.ui_refresh_requested.store(1);
		ui::on_frame_ui(s, now);
		benchmark::ClobberMemory();
	}
	report(bs, w, allocations.load() - before);
	bs.counters["primitives"] = double(w.sink.records().size());
}

void tree_sizes(benchmark::internal::Benchmark* b) {
	for(int n : {1000, 2000, 4000, 8000})
		b->Arg(n);
}
BENCHMARK(noop_virtual_per_element)->Apply(tree_sizes);
BENCHMARK(tree_update)->Apply(tree_sizes);
BENCHMARK(tree_probes)->Apply(tree_sizes);
BENCHMARK(tree_render)->Apply(tree_sizes);
BENCHMARK(whole_frame)->Apply(tree_sizes);

// ---- the update after the game's announcements

// The in-game scene of a player among eight nations whose settings log, pop up or sound some of the
// 73 notification types.
struct notices_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	std::vector<notification::message> messages;

	explicit notices_world(int count) {
		auto& s = *state;
		for(int i = 0; i < 8; ++i)
			(void)s.container.create_nation();
		s.local_player_nation = dcon::nation_id::from_index(0);
		s.container.nation.is_interesting.set(dcon::nation_id::from_index(1), true);
		auto& u = s.user_settings;
		for(size_t i = 0; i < u.self_message_settings.size(); ++i) {
			u.self_message_settings[i] = uint8_t(i % 4);
			u.interesting_message_settings[i] = uint8_t((i + 1) % 3);
			u.other_message_settings[i] = uint8_t(i % 2);
		}
		ui::make_interface_roots(s);
		ui::switch_scene(s, ui::scene_id::in_game);
		for(int i = 0; i < count; ++i) {
			notification::message m;
			m.type = uint8_t(i % ui::notification_type_count);
			m.source = dcon::nation_id::from_index(i % 8);
			m.target = dcon::nation_id::from_index((i / 8) % 8);
			messages.push_back(std::move(m));
		}
	}
	void fill() {
		for(auto const& m : messages)
			if(!state->notification_queue.push(m))
				std::abort();
	}
};

void update_with_notifications(benchmark::State& bs) {
	notices_world w(int(bs.range(0)));
	auto& s = *w.state;
	for(auto _ : bs) {
		bs.PauseTiming();
		w.fill();
		s.ui_refresh_requested.store(1);
		bs.ResumeTiming();
		ui::update_ui_from_game(s);
	}
	if(s.notification_queue.read_available() != 0)
		bs.SkipWithError("the update left notifications on the ring");
	bs.SetItemsProcessed(int64_t(bs.iterations()) * bs.range(0));
}

// The baseline: the same notifications taken off the ring and dropped.
void drain_ring_alone(benchmark::State& bs) {
	notices_world w(int(bs.range(0)));
	auto& s = *w.state;
	notification::message m;
	for(auto _ : bs) {
		bs.PauseTiming();
		w.fill();
		bs.ResumeTiming();
		while(s.notification_queue.pop(m))
			benchmark::DoNotOptimize(m.type);
	}
	bs.SetItemsProcessed(int64_t(bs.iterations()) * bs.range(0));
}

// The update with nothing on the rings: what it costs besides the notifications.
void update_without_notifications(benchmark::State& bs) {
	notices_world w(0);
	auto& s = *w.state;
	for(auto _ : bs) {
		s.ui_refresh_requested.store(1);
		ui::update_ui_from_game(s);
	}
}

void notice_counts(benchmark::internal::Benchmark* b) {
	for(int n : {250, 500, 1000, 2000})
		b->Arg(n);
}
BENCHMARK(update_with_notifications)->Apply(notice_counts);
BENCHMARK(drain_ring_alone)->Apply(notice_counts);
BENCHMARK(update_without_notifications);

} // namespace

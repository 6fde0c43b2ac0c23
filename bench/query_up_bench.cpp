// A typed query six levels up the element tree (the top window answers the nation) against the same
// walk through a plain virtual getter at every level.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/typed_payload.hpp"

namespace {

struct answering_window : ui::container {
	dcon::nation_id nation = dcon::nation_id::from_value(7);
	ui::message_result on_message(sys::state&, ui::typed_payload& p) override {
		if(p.holds<dcon::nation_id>()) {
			p.assign(nation);
			return ui::message_result::consumed;
		}
		return ui::message_result::unseen;
	}
};

// The baseline: each level answers through one virtual getter, the top with its nation.
struct getter_node {
	getter_node* parent = nullptr;
	virtual ~getter_node() = default;
	virtual bool nation(dcon::nation_id&) const { return false; }
};
struct getter_top : getter_node {
	bool nation(dcon::nation_id& out) const override {
		out = dcon::nation_id::from_value(7);
		return true;
	}
};
dcon::nation_id getter_walk(getter_node const* e) {
	dcon::nation_id out;
	for(; e; e = e->parent)
		if(e->nation(out))
			return out;
	return {};
}

constexpr int depth = 6;

void query_up_six_levels(benchmark::State& bs) {
	auto state = sys::make_state();
	answering_window top;
	ui::container* at = &top;
	for(int i = 1; i < depth - 1; ++i) {
		auto next = std::make_unique<ui::container>();
		auto* n = next.get();
		at->add_child_to_back(std::move(next));
		at = n;
	}
	auto leaf_owned = std::make_unique<ui::element>();
	auto* leaf = leaf_owned.get();
	at->add_child_to_back(std::move(leaf_owned));
	for(auto _ : bs)
		benchmark::DoNotOptimize(ui::query_up<dcon::nation_id>(*state, leaf));
}
BENCHMARK(query_up_six_levels);

void virtual_getter_six_levels(benchmark::State& bs) {
	getter_top top;
	std::vector<std::unique_ptr<getter_node>> chain;
	getter_node* at = &top;
	for(int i = 1; i < depth; ++i) {
		chain.push_back(std::make_unique<getter_node>());
		chain.back()->parent = at;
		at = chain.back().get();
	}
	getter_node* volatile leaf = at;
	for(auto _ : bs)
		benchmark::DoNotOptimize(getter_walk(leaf));
}
BENCHMARK(virtual_getter_six_levels);

} // namespace

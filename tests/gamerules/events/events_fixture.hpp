// A small world for event tests: the condition-test world (six nations, nation 5 without provinces;
// ten land provinces, province 9 unowned) with no nation run by a player and no flags set, plus two
// marker events. A marker effect schedules a marker event far in the future; the record it leaves
// shows that the effect ran, with which slots and with which random pair.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/state.hpp"
#include "gamerules/events/events.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace events_test {

using words = std::vector<uint16_t>;
using event::slot_type;

// What a marker effect saw: the effect's slots and its two random arguments (the sixth and the
// seventh of `effect::execute`).
struct mark {
	int32_t primary = 0;
	int32_t this_slot = 0;
	uint32_t sixth = 0;
	uint32_t seventh = 0;
	bool operator==(mark const&) const = default;
};

struct events_world : ::testing::Test {
	std::unique_ptr<sys::state> ws = eval_test::make_world();
	dcon::national_event_id national_marker;
	dcon::provincial_event_id provincial_marker;
	static constexpr uint32_t today = 1000;

	void SetUp() override {
		auto& c = ws->container;
		for(auto n : c.nation_range()) {
			c.nation.is_player_controlled.set(n, false);
			for(uint32_t k = 1; k <= 3; ++k)
				c.nation.flag_variables.set(n, dcon::national_flag_key(uint16_t(k)), false);
		}
		ws->local_player_nation = dcon::nation_id{};
		national_marker = c.create_national_event();
		c.national_event.allow_multiple_instances.set(national_marker, true);
		provincial_marker = c.create_provincial_event();
		ws->current_date = sys::date(today);
	}

	static dcon::nation_id nation(int32_t i) {
		return dcon::nation_id::from_index(i);
	}
	static dcon::province_id province(int32_t i) {
		return dcon::province_id::from_index(i);
	}

	dcon::effect_key effect_of(words const& w) {
		return sys::commit_effect_data(*ws, w);
	}
	// An effect run with a nation as primary that leaves mark `tag`.
	dcon::effect_key nation_mark(uint16_t tag) {
		return effect_of({effect::country_event_this_nation, national_marker.value, tag});
	}
	// An effect run with a province as primary that leaves mark `tag`.
	dcon::effect_key province_mark(uint16_t tag) {
		return effect_of({effect::province_event_this_province, provincial_marker.value, tag});
	}
	dcon::value_modifier_key weight(float w) {
		return eval_test::add_value_modifier(*ws, w, 0.0f, {});
	}
	dcon::trigger_key condition(words const& w) {
		return sys::commit_trigger_data(*ws, w);
	}
	dcon::trigger_key always() {
		return condition({uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_eq)});
	}
	dcon::trigger_key never() {
		auto const k = condition({uint16_t(trigger::codes::always | trigger::no_payload | trigger::association_ne)});
		EXPECT_TRUE(bool(k));
		return k;
	}

	// The marks `tag` left, in the order they were left.
	std::vector<mark> nation_marks(uint16_t tag) const {
		std::vector<mark> out;
		for(auto const& r : ws->scheduled_national_events)
			if(r.e == national_marker && r.date == sys::date(today + tag))
				out.push_back(mark{r.primary_slot, r.from_slot, r.r_lo - 1, r.r_hi});
		return out;
	}
	std::vector<mark> province_marks(uint16_t tag) const {
		std::vector<mark> out;
		for(auto const& r : ws->scheduled_provincial_events)
			if(r.e == provincial_marker && r.date == sys::date(today + tag))
				out.push_back(mark{r.p.index(), r.from_slot, r.r_lo - 1, r.r_hi});
		return out;
	}

	// A named national event with an immediate effect and options (effect, AI weight; 0: none).
	struct option_spec {
		dcon::effect_key effect;
		dcon::value_modifier_key weight;
	};
	std::array<sys::event_option, sys::max_event_options> options_of(std::vector<option_spec> const& opts) {
		std::array<sys::event_option, sys::max_event_options> o{};
		for(size_t i = 0; i < opts.size(); ++i) {
			o[i].name = dcon::text_key(1);
			o[i].effect = opts[i].effect;
			o[i].ai_chance = opts[i].weight;
		}
		return o;
	}
	dcon::national_event_id national_event(dcon::effect_key immediate, std::vector<option_spec> const& opts) {
		auto& c = ws->container;
		auto const e = c.create_national_event();
		c.national_event.name[e] = dcon::text_key(1);
		c.national_event.immediate_effect[e] = immediate;
		c.national_event.options[e] = options_of(opts);
		return e;
	}
	dcon::free_national_event_id free_national_event(dcon::effect_key immediate, std::vector<option_spec> const& opts) {
		auto& c = ws->container;
		auto const e = c.create_free_national_event();
		c.free_national_event.name[e] = dcon::text_key(1);
		c.free_national_event.immediate_effect[e] = immediate;
		c.free_national_event.options[e] = options_of(opts);
		return e;
	}
	dcon::provincial_event_id provincial_event(dcon::effect_key immediate, std::vector<option_spec> const& opts) {
		auto& c = ws->container;
		auto const e = c.create_provincial_event();
		c.provincial_event.name[e] = dcon::text_key(1);
		c.provincial_event.immediate_effect[e] = immediate;
		c.provincial_event.options[e] = options_of(opts);
		return e;
	}
	dcon::free_provincial_event_id free_provincial_event(dcon::effect_key immediate, std::vector<option_spec> const& opts) {
		auto& c = ws->container;
		auto const e = c.create_free_provincial_event();
		c.free_provincial_event.name[e] = dcon::text_key(1);
		c.free_provincial_event.immediate_effect[e] = immediate;
		c.free_provincial_event.options[e] = options_of(opts);
		return e;
	}
};

} // namespace events_test

// The effect description tests' world: the condition evaluator's small world (nations, provinces,
// states, pops, cores, adjacencies, great powers) with the program's fonts loaded, so describers can
// lay out their lines, and a second copy of the same world on which effects are executed, so that
// what a description names can be compared with what execution changes.
#pragma once
#include <bit>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "descriptions/effects/effect_describers.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "parsing/interface/font_ids.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"
#include "tests/support/layout_lines.hpp"
#include "tests/text/text_world.hpp"

namespace effect_world_support {

using words = std::vector<uint16_t>;

// A node that adds `amount` to national variable 1 of the primary.
inline words add(float amount) {
	uint32_t const bits = std::bit_cast<uint32_t>(amount);
	return {effect::change_variable, 1, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}
// A scope node: code word (limit flag when `limit` is given), size, limit, parameter, members.
inline words scope(uint16_t code, std::initializer_list<words> members, uint16_t limit = 0, int32_t parameter = -1) {
	words body;
	if(limit != 0)
		body.push_back(limit);
	if(parameter >= 0)
		body.push_back(uint16_t(parameter));
	for(auto const& m : members)
		body.insert(body.end(), m.begin(), m.end());
	words r{uint16_t(code | (limit != 0 ? effect::scope_has_limit : 0)), uint16_t(body.size() + 1)};
	r.insert(r.end(), body.begin(), body.end());
	return r;
}
inline words random_form(words w) {
	w[0] |= effect::is_random_scope;
	return w;
}
// A random list of (chance, member) entries with its total.
inline words random_list(uint16_t total, std::initializer_list<std::pair<uint16_t, words>> entries) {
	words w{effect::random_list_scope, 0, total};
	for(auto const& [chance, member] : entries) {
		w.push_back(chance);
		w.insert(w.end(), member.begin(), member.end());
	}
	w[1] = uint16_t(w.size() - 1);
	return w;
}

class effect_world : public text_test::world {
protected:
	std::unique_ptr<sys::state> run_ws; // the same world, for execution
	uint16_t yes = 0;                   // conditions that always and never hold
	uint16_t no = 0;
	uint16_t flagged = 0;               // nations with national flag 1 (nations 1 and 3)
	text::layout l;

	void SetUp() override {
		text_test::world::SetUp();
		state = eval_test::make_world();
		ASSERT_TRUE(state->file_roots.add_root("."));
		// The bitmap fonts lay out one glyph per character: lines read back exactly.
		state->user_settings.use_classic_fonts = 1;
		make_current({});
		run_ws = eval_test::make_world();
		for(auto* ws : {state.get(), run_ws.get()}) {
			ws->national_definitions.variable_names.push_back(ws->add_key_win1252("tally"));
			dcon::size_all_arrays(*ws);
			ws->game_seed = 0x5EED1234u;
			using namespace trigger;
			yes = sys::commit_trigger_data(*ws, {uint16_t(codes::always | no_payload | association_eq)}).value;
			no = sys::commit_trigger_data(*ws, {uint16_t(codes::always | no_payload | association_ne)}).value;
			flagged = sys::commit_trigger_data(*ws, {uint16_t(codes::has_country_flag_nation | association_eq), 1}).value;
			// Names that show: identity i is "Nation<i>", province q "Province<q>" (ids).
			auto& c = ws->container;
			for(int32_t i = 0; i < int32_t(c.national_identity_size()); ++i)
				c.national_identity.name[dcon::national_identity_id::from_index(i)] =
					ws->add_key_win1252("Nation" + std::to_string(i + 1));
			for(int32_t i = 0; i < int32_t(c.national_identity_size()); ++i)
				c.national_identity.adjective[dcon::national_identity_id::from_index(i)] =
					ws->add_key_win1252("Adj" + std::to_string(i + 1));
			for(int32_t q = 0; q < int32_t(c.province_size()); ++q)
				c.province.name[dcon::province_id::from_index(q)] = ws->add_key_win1252("Province" + std::to_string(q + 1));
			for(int32_t n : {0, 2, 1})
				ws->great_powers.push_back(sys::great_nation{sys::date{}, dcon::nation_id::from_index(n)});
			for(int32_t n : {1, 3})
				ws->container.nation.flag_variables.set(dcon::nation_id::from_index(n), dcon::national_flag_key(1), true);
		}
	}

	text::layout_parameters params() {
		text::layout_parameters p;
		p.right = 2000;
		p.bottom = 30000;
		p.font_id = text::name_to_font_id(*state, "garamond_14");
		return p;
	}

	// Stores the effect in both worlds; the keys agree.
	dcon::effect_key store(words const& w) {
		auto const key = sys::commit_effect_data(*state, w);
		auto const other = sys::commit_effect_data(*run_ws, w);
		EXPECT_EQ(key, other);
		return key;
	}

	// What the entry writes, with the count of the root describer, for (first, second) as execute takes them.
	struct described {
		std::vector<std::string> lines;
		uint32_t count = 0;
		std::vector<text::substitution> links; // the link chunks' sources, in order
	};
	described describe(dcon::effect_key key, int32_t p, int32_t t, int32_t f, uint32_t first, uint32_t second) {
		test_support::layout_lines w(*state, l, params());
		uint16_t const* node = state->effect_data.data() + state->effect_data_indices[key.value];
		uint8_t chain = 0;
		described out;
		out.count = ui::effect_description_functions[node[0] & effect::code_mask](*state, node, w, p, t, f, second, first, 0,
			chain);
		out.lines = w.lines;
		for(auto const& c : l.chunks) {
			auto const tag = c.source.tag();
			if(tag == text::substitution_tag::nation_id || tag == text::substitution_tag::province_id ||
				tag == text::substitution_tag::state_instance_id)
				out.links.push_back(c.source);
		}
		return out;
	}
	// Gives the key of that name a localised text in the described world.
	void localise(std::string_view name, std::string_view text) {
		auto& s = *state;
		auto key = s.find_key(name);
		if(!key)
			key = s.add_key_win1252(name);
		sys::locale_text_position pos;
		pos.offset = uint32_t(s.locale_text_buffer.size());
		pos.length = uint32_t(text.size());
		s.locale_text_buffer.insert(s.locale_text_buffer.end(), text.begin(), text.end());
		s.localised_text_index.insert_or_assign(key, pos);
	}
	float tally(sys::state const& ws, int32_t nation) const {
		return ws.container.nation.variables.get(dcon::nation_id::from_index(nation), dcon::national_variable_key(1));
	}
};

} // namespace effect_world_support

// A fresh state with a building context and a collector, and helpers to run a file parser on a text.
#pragma once
#include <filesystem>
#include "core/make_state.hpp"
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/context/building_context.hpp"
#include "tests/support/temp_dir.hpp"

namespace scenario_test {

using test_support::in_folder;

struct build_fixture {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err{"test.txt"};
	parsers::scenario_building_context ctx{*state};

	// Runs a parse function (generator, collector, context) over the text.
	template<typename F, typename C>
	void run(F&& parse, std::string_view text, C& context) {
		parsers::token_generator gen(text);
		parse(gen, err, context);
	}
	template<typename F>
	void run(F&& parse, std::string_view text) {
		run(parse, text, ctx);
	}
	// The reserved commodity 1 and goods named in order (ids from 2).
	void add_goods(std::initializer_list<std::string_view> names) {
		if(state->container.commodity_size() == 0)
			(void)state->container.create_commodity();
		for(auto n : names)
			ctx.map_of_commodity_names.insert_or_assign(n, state->container.create_commodity());
	}
	dcon::commodity_id good(std::string_view name) {
		auto const* id = ctx.map_of_commodity_names.find(name);
		return id ? *id : dcon::commodity_id();
	}
	std::string_view text_of(dcon::text_key key) const {
		return state->to_string_view(key);
	}
	// The code of a stored condition's first word (0 for no condition).
	uint16_t condition_code(dcon::trigger_key key) const {
		return key ? uint16_t(state->trigger_data[state->trigger_data_indices[key.value]] & 0x07FF) : uint16_t(0);
	}
};

} // namespace scenario_test

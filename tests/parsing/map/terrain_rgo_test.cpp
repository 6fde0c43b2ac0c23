// Terrain colour groups and raw-goods distribution entries.
#include "parsing/map/terrain_rgo.hpp"

#include <gtest/gtest.h>

#include <string>

namespace map_terrain_rgo_test {

namespace {

constexpr auto unknown_commodity = parsers::make_report(parsers::report::name, " is not a valid commodity name (",
	parsers::report::file, " line ", parsers::report::line, ")\n");

// The entry parser leaves the meaning of a trade_good name to its context and calls the static
// function below for it. Passing the context in lets the test count those calls.
struct province_context {
	int32_t lookups = 0;

	static void rgo_distribution_trade_good(parsers::rgo_distribution_entry& e, std::string_view v, parsers::error_handler& err,
		int32_t line, province_context& c) {
		// Counted before the name is checked, so an unknown name counts as well.
		++c.lookups;
		if(v == "coal")
			e.trade_good = dcon::commodity_id(3);
		else
			err.error(unknown_commodity, v, line);
	}
};

TEST(terrain_rgo, color_group_takes_the_last_number) {
	struct c {
		char const* text;
		int32_t expected;
		char const* errors;
	};
	// The texts start behind the group's opening brace. In "3 7 }" the later number replaces the
	// earlier one, while in "5 { 6 } }" the inner group is reported and skipped, so its 6 does not
	// replace the 5.
	for(auto [text, expected, errors] : {c{"12 }", 12, ""}, c{"3 7 }", 7, ""}, c{"}", 0, ""},
			c{"x }", 0, "tried to parse  x as an integer on line 1 of file terrain.txt\n"},
			c{"index = 4 }", 0, "unexpected value key index found on line 1 of file terrain.txt\n"},
			c{"5 { 6 } }", 5, "unhandled free set beginning with  { found on line 1 of file terrain.txt\n"},
			c{"5\n9 x = { 1 } }", 9, "unexpected group key x found on line 2 of file terrain.txt\n"}}) {
		province_context ctx;
		parsers::error_handler err("terrain.txt");
		parsers::token_generator gen(std::string_view{text});
		EXPECT_EQ(parsers::parse_terrain_color_group(gen, err, ctx), expected) << text;
		EXPECT_EQ(err.errors(), errors) << text;
		// The closing brace has to be consumed too. A parser that stopped at the inner brace of "5
		// { 6 } }" would still return 5 but leave a token behind.
		EXPECT_TRUE(gen.at_end()) << text;
	}
}

TEST(terrain_rgo, distribution_entries) {
	province_context ctx;
	parsers::error_handler err("1 - Home.txt");
	{
		parsers::token_generator gen(std::string_view("trade_good = coal max_employment = 40000 }"));
		auto const e = parsers::parse_rgo_distribution_entry(gen, err, ctx);
		EXPECT_EQ(e.trade_good, dcon::commodity_id(3));
		EXPECT_EQ(e.max_employment, 40000.0f);
	}
	{
		parsers::token_generator gen(std::string_view("trade_good = mud }"));
		auto const e = parsers::parse_rgo_distribution_entry(gen, err, ctx);
		// The handler reports an unknown name without touching the entry, so the id keeps its
		// invalid default.
		EXPECT_FALSE(e.trade_good);
		EXPECT_EQ(e.max_employment, 0.0f);
	}
	{
		// A negative employment is read through its unsigned value.
		parsers::token_generator gen(std::string_view("max_employment = -1 }"));
		// As an unsigned 32-bit number, -1 is 4294967295. A float cannot hold that exactly, but
		// the expected literal is rounded in the same way, so the two compare equal.
		EXPECT_EQ(parsers::parse_rgo_distribution_entry(gen, err, ctx).max_employment, 4294967295.0f);
	}
	// Two lookups for three entries: the last one has no trade_good key.
	EXPECT_EQ(ctx.lookups, 2);
	EXPECT_EQ(err.errors(), "mud is not a valid commodity name (1 - Home.txt line 1)\n");
}

} // namespace

} // namespace map_terrain_rgo_test

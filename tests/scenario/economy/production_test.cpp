// Production types: templates, worker roles, factory, RGO and artisan production, and their reports.
#include <gtest/gtest.h>

#include <string>

#include "scenario/economy/economy.hpp"
#include "tests/scenario/common_file_support.hpp"

namespace economy_production_test {

namespace {

using scenario_test::build_fixture;

// Prepares goods and pop types by hand, since production types refer to both by name. Each test
// feeds text through read and then looks at pctx for templates, and at the state for factory,
// commodity and worker role values.
struct production_fixture : build_fixture {
	// Shares the base fixture's ctx, which is constructed first. Templates and the found flag
	// build up here across calls of read, so a test that needs a clean start needs a new fixture.
	parsers::production_context pctx{ctx, {}, false};

	production_fixture() {
		// Ids rise in this order, which matters below, where inputs are expected in id order.
		add_goods({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
		for(auto name : {"craftsmen", "clerks", "aristocrats", "farmers", "slaves", "artisans"})
			ctx.map_of_poptypes.insert_or_assign(name, state->container.create_pop_type());
		// No pop type file is read here, so these two roles have to be set directly.
		state->culture_definitions.slaves = pop("slaves");
		state->culture_definitions.artisans = pop("artisans");
	}
	// The name must be one of the six created above; the lookup result is dereferenced without a
	// check.
	dcon::pop_type_id pop(std::string_view name) {
		return *ctx.map_of_poptypes.find(name);
	}
	void read(std::string_view text) {
		run(&parsers::parse_production_types_file, text, pctx);
	}
};

TEST(production_block, kinds_outputs_templates_and_employees) {
	production_fixture f;
	f.read(R"(
t = { type = Factory owner = { poptype = ARTISAN effect = output amount = 1 } employees = { { poptype = craftsmen amount = 0.5 } { } } }
x = { type = rgos template = nothing output_goods = Z workforce = y value = 2 }
y = { employees = { poptype = craftsmen } farm = yes template = t mine = yes }
)");
	EXPECT_EQ(f.err.errors(), "Invalid production type rgos (test.txt line 3)\n"
							  "Invalid production template nothing (test.txt line 3)\n"
							  "Invalid commodity name Z (test.txt line 3)\n"
							  "tried to parse  y as an integer on line 3 of file test.txt\n"
							  "unexpected value key poptype found on line 4 of file test.txt\n");
	auto const* t = f.pctx.templates.find("t");
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t->type, 1);
	EXPECT_EQ(t->owner.type, f.pop("artisans"));
	ASSERT_EQ(t->employees.size(), 2u);
	EXPECT_EQ(t->employees[0].type, f.pop("craftsmen"));
	EXPECT_EQ(t->employees[0].amount, 0.5f);
	// The empty block still makes an entry, one without a pop type, so code that walks the
	// employees has to expect an invalid id.
	EXPECT_FALSE(t->employees[1].type);
	// Keys before template are overwritten by the copy, keys after it override it.
	auto const* y = f.pctx.templates.find("y");
	ASSERT_NE(y, nullptr);
	// farm = yes came before template = t, and t is no farm, so the copy cleared it. The two
	// employees below are t's as well.
	EXPECT_FALSE(y->farm);
	EXPECT_TRUE(y->mine);
	EXPECT_EQ(y->employees.size(), 2u);
}

// Worker roles come from templates, that is, blocks without output_goods. The first factory
// template gives craftsmen as primary with 0.7; the second adds clerks as secondary and sets the
// fraction to 1.5, cut to 1. The rgo template gives the owner and marks its employees as paid,
// except slaves.
TEST(production_types, worker_roles_from_templates) {
	production_fixture f;
	f.read(R"(
only_craftsmen = { type = factory employees = { { poptype = craftsmen amount = 0.7 } } }
both = { type = factory employees = { { poptype = craftsmen amount = 1.5 } { poptype = clerks amount = 0.2 } } }
farm = { type = rgo owner = { poptype = aristocrats } employees = { { poptype = farmers } { poptype = slaves } } }
)");
	auto const& cd = f.state->culture_definitions;
	EXPECT_TRUE(f.pctx.found_worker_types);
	EXPECT_EQ(cd.primary_factory_worker, f.pop("craftsmen"));
	EXPECT_EQ(cd.secondary_factory_worker, f.pop("clerks"));
	// The second template set the fraction again from its own first entry, clamped.
	EXPECT_EQ(f.state->economy_definitions.craftsmen_fraction, 1.0f);
	EXPECT_EQ(cd.rgo_owner, f.pop("aristocrats"));
	auto& paid = f.state->container.pop_type.is_paid_rgo_worker;
	EXPECT_TRUE(paid.get(f.pop("farmers")));
	EXPECT_FALSE(paid.get(f.pop("slaves")));
	EXPECT_EQ(f.err.errors(), "");
}

TEST(production_types, a_single_primary_worker_leaves_the_secondary_none) {
	production_fixture f;
	f.read("t = { type = factory employees = { { poptype = craftsmen amount = 0.6 } } }\n");
	EXPECT_EQ(f.state->culture_definitions.primary_factory_worker, f.pop("craftsmen"));
	// With a single employee there is no second pop type to take, so the role stays an invalid id,
	// which check_production_types later reports.
	EXPECT_FALSE(f.state->culture_definitions.secondary_factory_worker);
	EXPECT_EQ(f.state->economy_definitions.craftsmen_fraction, 0.6f);
}

TEST(production_types, factory_rgo_and_artisan_productions) {
	production_fixture f;
	dcon::factory_type_id const mill = f.state->container.create_factory_type();
	// A factory production is matched to its factory type by block name through this map. `orphan`
	// has no entry here and so ends up as a warning.
	f.ctx.map_of_production_types.insert_or_assign("mill", mill);
	std::string bonuses;
	// Nine bonuses with values 1 to 9, one more than the eight slots. Only the first has a
	// different condition, which lets the test compare both kinds and see equal ones shared.
	for(int i = 0; i < 9; ++i)
		bonuses += "bonus = { trigger = { " + std::string(i == 0 ? "is_coastal = yes" : "year = 1840") + " } value = " +
			std::to_string(i + 1) + " } ";
	f.read("mill = { type = factory output_goods = c value = 1.5 workforce = 900 is_coastal = yes\n"
		   "  input_goods = { i = 1 b = 2 } efficiency = { a = 1 b = 1 c = 1 d = 1 e = 1 f = 1 g = 1 } " +
		bonuses + "}\n"
				  "orphan = { type = factory output_goods = a }\n"
				  "mine = { type = rgo output_goods = d mine = yes value = 0.5 workforce = 40000 }\n"
				  "untyped = { output_goods = e value = 3 }\n"
				  "craft = { type = artisan output_goods = f value = 0.8 input_goods = { h = 1 a = 2 } }\n");
	auto& ft = f.state->container.factory_type;
	EXPECT_EQ(ft.output[mill], f.good("c"));
	EXPECT_EQ(ft.output_amount[mill], 1.5f);
	EXPECT_EQ(ft.base_workforce[mill], 900);
	EXPECT_TRUE(ft.is_coastal.get(mill));
	// Inputs are stored in commodity id order, not in the order written: the text gives i before
	// b, but b has the lower id and takes slot 0.
	EXPECT_EQ(ft.inputs[mill].commodity_type[0], f.good("b").value);
	EXPECT_EQ(ft.inputs[mill].commodity_type[1], f.good("i").value);
	// Seven efficiency goods are given and six fit, so f is in the last slot and g is dropped with
	// a report.
	EXPECT_EQ(ft.efficiency_inputs[mill].commodity_type[5], f.good("f").value);
	// The eighth bonus is kept in the last slot; the ninth is reported and left out.
	EXPECT_EQ(ft.bonus_amount[mill][7], 8.0f);
	// Bonus conditions are compiled with a state in the main slot: is_coastal takes its state form.
	EXPECT_EQ(f.condition_code(ft.bonus_trigger[mill][0]), 731);
	EXPECT_EQ(f.condition_code(ft.bonus_trigger[mill][1]), 1);
	// Bonuses with the same condition text get the same stored trigger instead of a copy each.
	EXPECT_EQ(ft.bonus_trigger[mill][1], ft.bonus_trigger[mill][7]);
	EXPECT_EQ(f.err.errors(), "Too many factory efficiency goods in mill (test.txt)\nToo many factory bonuses (9) for mill (test.txt)\n");
	EXPECT_EQ(f.err.warnings(), "Unused factory production type: orphan\n");
	auto& goods = f.state->container.commodity;
	EXPECT_TRUE(goods.is_mine.get(f.good("d")));
	EXPECT_EQ(goods.rgo_amount[f.good("d")], 0.5f);
	EXPECT_EQ(goods.rgo_workforce[f.good("d")], 40000);
	// A block with an output but no type changes nothing on the commodity: the value of 3 is not
	// taken as an RGO amount, and no report is made.
	EXPECT_EQ(goods.rgo_amount[f.good("e")], 0.0f);
	EXPECT_EQ(goods.artisan_output_amount[f.good("f")], 0.8f);
	EXPECT_EQ(goods.artisan_inputs[f.good("f")].commodity_type[0], f.good("a").value);
	// Amounts move together with their goods: h was written first with 1 but has the higher id, so
	// its amount is in slot 1.
	EXPECT_EQ(goods.artisan_inputs[f.good("f")].commodity_amounts[1], 1.0f);
	// Blocks with an output are never templates.
	EXPECT_EQ(f.pctx.templates.size(), 0u);
}

// The limit seen from the other side: eight bonuses fill slots 0 to 7 without a report. A bonus
// without a trigger is accepted too.
TEST(production_types, exactly_eight_bonuses_fit) {
	production_fixture f;
	dcon::factory_type_id const mill = f.state->container.create_factory_type();
	f.ctx.map_of_production_types.insert_or_assign("mill", mill);
	std::string text = "mill = { type = factory output_goods = c ";
	for(int i = 0; i < 8; ++i)
		text += "bonus = { value = 0.5 } ";
	f.read(text + "}\n");
	EXPECT_EQ(f.err.errors(), "");
	EXPECT_EQ(f.state->container.factory_type.bonus_amount[mill][7], 0.5f);
}

TEST(production_types, checks_after_the_file) {
	production_fixture f;
	(void)f.state->container.create_factory_type();
	// The check names the factory in its report, so the row needs a name; it has no production
	// block and therefore no output.
	f.state->container.factory_type.name[dcon::factory_type_id{uint16_t(1)}] = f.state->add_key_utf8("idle_mill");
	f.read("t = { type = factory employees = { { poptype = craftsmen amount = 0.6 } } }\n");
	parsers::check_production_types(f.pctx, f.err);
	EXPECT_EQ(f.err.errors(), "No output defined for factory idle_mill (test.txt)\nNo secondary factory worker!\n");
	// A missing secondary worker is reported but does not stop the build, unlike the case below,
	// where no factory template gives any worker type.
	EXPECT_FALSE(f.err.fatal);

	// A second fixture, because the first already holds a primary worker and the found flag.
	production_fixture none;
	none.read("t = { type = rgo owner = { poptype = aristocrats } }\n");
	parsers::check_production_types(none.pctx, none.err);
	EXPECT_EQ(none.err.errors(), "Unable to identify factory worker types from production_types.txt\n"
								 "No primary factory worker!\nNo secondary factory worker!\n");
	EXPECT_TRUE(none.err.fatal);
}

} // namespace

} // namespace economy_production_test

// Pop type files: stratum, needs with their cap, income types, roles and the weight blocks' names.
#include <gtest/gtest.h>

#include "scenario/culture/culture.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace culture_pop_types_test {

namespace {

using scenario_test::build_fixture;

// Feeds pop type texts to parse_poptype_file and checks the pop type's fields, the roles in
// culture_definitions and the report text. The fixture first creates what the texts may name:
// three goods, two pop types and an issue option. Its read method then binds a context to one of
// those pop types and parses into it, so several reads in one test build on the same state and
// collector. The last test takes the other way in and lets a folder listing create the pop types
// from file names.
struct poptype_fixture : build_fixture {
	poptype_fixture() {
		add_goods({"grain", "cloth", "salt"});
		for(auto name : {"farmers", "clerks"})
			ctx.map_of_poptypes.insert_or_assign(name, state->container.create_pop_type());
		// An empty entry is enough here, since the issues block only has to find the name to
		// accept it.
		ctx.map_of_ioptions.insert_or_assign("free_trade", parsers::pending_content<dcon::issue_option_id>{});
	}
	dcon::pop_type_id pop(std::string_view name) {
		// The result of find is used without a null check, so the name must be one the constructor
		// registered.
		return *ctx.map_of_poptypes.find(name);
	}
	void read(std::string_view name, std::string_view text) {
		// The context is new for each read; what carries over between reads lives in the state and
		// in err.
		parsers::poptype_context c{ctx, pop(name)};
		run(&parsers::parse_poptype_file, text, c);
	}
};

TEST(poptype_file, needs_set_every_commodity_and_are_capped) {
	poptype_fixture f;
	auto const farmers = f.pop("farmers");
	auto& pt = f.state->container.pop_type;
	f.read("farmers", "luxury_needs = { grain = 1 cloth = 2 }\nluxury_needs = { cloth = 1.5 }\n\nlife_needs = {\n salt = 100 }\n");
	// The second block replaced the first whole; the capped amount is reported at the needs key's line.
	EXPECT_EQ(pt.luxury_needs.get(farmers, f.good("grain")), 0.0f);
	EXPECT_EQ(pt.luxury_needs.get(farmers, f.good("cloth")), 1.5f);
	// 100 is cut to the cap of 80 and still stored.
	EXPECT_EQ(pt.life_needs.get(farmers, f.good("salt")), 80.0f);
	// Commodity 1 is the reserved one that add_goods creates, so the named goods start at id 2.
	EXPECT_EQ(pt.life_needs.get(farmers, dcon::commodity_id{uint8_t(1)}), 0.0f);
	EXPECT_EQ(f.err.errors(), "Capped needs value 100.000000 (test.txt line 4)\n");
}

TEST(poptype_file, values_roles_and_income) {
	poptype_fixture f;
	auto const farmers = f.pop("farmers");
	auto const clerks = f.pop("clerks");
	auto& pt = f.state->container.pop_type;
	auto const& cd = f.state->culture_definitions;
	f.read("farmers", R"(
sprite = 300 strata = Rich color = { 1 2 3 } research_points = 2.5 unemployment = yes state_capital_only = yes
allowed_to_vote = no allowed_to_vote = yes equivalent = farmers is_artisan = yes can_build = no
leadership = 5 tax_eff = 0.25 workplace_input = 1 can_work_factory = yes max_size = 10 rebel = { a = b }
life_needs_income = { type = MILITARY weight = 0.5 } everyday_needs_income = { type = taxes }
luxury_needs_income = { type = reforms } workplace_output = 2 migration_target = { factor = 1 } strata = upper wages = 1
)");
	EXPECT_EQ(pt.sprite[farmers], 44);
	// Rich matches despite its capital, and the unknown upper on the last line is reported without
	// changing the stratum already set.
	EXPECT_EQ(pt.strata[farmers], 2);
	EXPECT_EQ(pt.color[farmers], 1u | 2u << 8 | 3u << 16);
	EXPECT_EQ(pt.research_points[farmers], 2.5f);
	EXPECT_TRUE(pt.has_unemployment.get(farmers));
	EXPECT_TRUE(pt.state_capital_only.get(farmers));
	// The key was given as no and then yes: no sets the ban, and a later yes does not lift it.
	EXPECT_TRUE(pt.voting_forbidden.get(farmers));
	EXPECT_EQ(pt.life_needs_income_type[farmers], 2);
	// The unknown type taxes is reported and leaves the field at 0.
	EXPECT_EQ(pt.everyday_needs_income_type[farmers], 0);
	EXPECT_EQ(pt.luxury_needs_income_type[farmers], 4);
	// The words map crosswise: farmers claims the laborers role, and labourers, in the second read
	// below, claims the farmers role.
	EXPECT_EQ(cd.laborers, farmers);
	EXPECT_EQ(cd.artisans, farmers);
	EXPECT_FALSE(cd.capitalists);
	// No key names officers; leadership = 5 both claims the role and sets the points.
	EXPECT_EQ(cd.officers, farmers);
	EXPECT_EQ(cd.officer_leadership_points, 5);
	EXPECT_EQ(cd.bureaucrat_tax_efficiency, 0.25f);
	EXPECT_EQ(f.err.errors(), "Invalid income type taxes (test.txt line 5)\n"
							  "Invalid pop strata upper (test.txt line 6)\n"
							  "unexpected value key wages found on line 6 of file test.txt\n");

	// The capitalised Farmers claims nothing, so laborers stays with the first pop type.
	// is_artisan moves to clerks, as the latest claim wins.
	f.read("clerks", "equivalent = labourers is_artisan = yes unemployment = no equivalent = Farmers");
	EXPECT_EQ(cd.farmers, clerks);
	EXPECT_EQ(cd.laborers, farmers);
	EXPECT_EQ(cd.artisans, clerks);
	EXPECT_FALSE(pt.has_unemployment.get(clerks));
}

// A role key set to yes makes the pop type the one of that role; no leaves the role alone.
TEST(poptype_file, role_keys_claim_their_role) {
	struct case_t {
		std::string_view key;
		// A pointer to member lets one loop check the role a key claims and also that the other
		// roles in the table stay empty.
		dcon::pop_type_id culture::culture_definitions::*role;
	};
	using cd = culture::culture_definitions;
	case_t const cases[] = {
		{"is_artisan", &cd::artisans},
		{"can_build", &cd::capitalists},
		{"can_reduce_consciousness", &cd::clergy},
		{"can_be_recruited", &cd::soldiers},
		{"is_slave", &cd::slaves},
		{"administrative_efficiency", &cd::bureaucrats},
	};
	for(auto const& t : cases) {
		SCOPED_TRACE(t.key);
		// A fresh state per key keeps a role claimed by an earlier case from showing up in this
		// one.
		poptype_fixture f;
		auto const& roles = f.state->culture_definitions;
		f.read("farmers", std::string(t.key) + " = yes");
		// Read after the yes and for another pop type, so the check fails if no were to claim the
		// role or to clear it.
		f.read("clerks", std::string(t.key) + " = no");
		EXPECT_EQ(roles.*t.role, f.pop("farmers"));
		for(auto const& other : cases) {
			if(other.role != t.role) {
				EXPECT_FALSE(roles.*other.role) << other.key;
			}
		}
		EXPECT_EQ(f.err.errors(), "");
	}
}

TEST(poptype_file, weight_entries_name_known_objects) {
	poptype_fixture f;
	f.read("farmers", R"(
promote_to = { nobody = { factor = 1 modifier = { factor = 2 } } clerks = { factor = 2 } }
ideologies = { factor = 1 }
issues = { free_trade = { factor = 1 } protectionism = { factor = 1 } 5 }
)");
	// nobody is reported once and its nested modifier block adds nothing, so an unknown entry is
	// skipped whole and clerks after it is still read.
	EXPECT_EQ(f.err.errors(), "Unknown pop type nobody in file test.txt\n"
							  "unexpected value key factor found on line 3 of file test.txt\n"
							  "Unknown issue option protectionism in file test.txt\n"
							  "unexpected free value 5 found on line 4 of file test.txt\n");
}

TEST(pop_type_files, one_pop_type_per_file_up_to_twenty) {
	test_support::temp_dir tmp;
	// Files pa to pu are one more than the limit of 20: pt is the twentieth and pu is refused.
	// notes.md below has another extension and must not take a place.
	for(int i = 0; i < 21; ++i)
		tmp.write("poptypes/p" + std::string(1, char('a' + i)) + ".txt", "strata = poor\n");
	tmp.write("poptypes/notes.md", "");
	build_fixture f;
	// The content root "." is relative, so the folder is entered before the root is added.
	// Declared after tmp, this object is also destroyed before it.
	scenario_test::in_folder here(tmp.path());
	ASSERT_TRUE(f.state->file_roots.add_root("."));
	parsers::list_pop_type_files(fs::root_folder(f.state->file_roots), f.err, f.ctx);
	EXPECT_EQ(f.state->container.pop_type_size(), 20u);
	EXPECT_EQ(f.ctx.map_of_poptypes.find("pa")->value, 1);
	EXPECT_EQ(f.text_of(f.state->container.pop_type.name[dcon::pop_type_id{uint8_t(20)}]), "pt");
	EXPECT_EQ(f.err.errors(), "Too many pop types: pu was not created (poptypes)\n");
}

} // namespace

} // namespace culture_pop_types_test

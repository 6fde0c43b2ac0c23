// Technologies by category and folder, the schools, and the inventions that follow them.
#include "worldgen/world.hpp"

namespace worldgen {

namespace {

// The position in this array is the category number that the conditions below test: 0 army, 1
// navy, 2 commerce, 3 culture, 4 industry. Reordering it would move the units, crimes and
// buildings to other categories, and the loops and vectors below are sized for exactly five
// entries.
constexpr std::string_view categories[] = {"army", "navy", "commerce", "culture", "industry"};

// Modifier lines a technology or an invention may carry.
constexpr std::string_view national_effects[] = {"supply_limit = 1", "war_exhaustion = -0.05", "max_fort = 1",
	"supply_range = 0.1", "research_points_modifier = 0.02", "land_organisation = 0.05", "naval_organisation = 0.05",
	"tax_efficiency = 0.02", "administrative_efficiency = 0.02", "factory_output = 0.05", "rgo_output = 0.05",
	"education_efficiency_modifier = 0.05", "mobilisation_size = 0.01", "diplomatic_points_modifier = 0.1",
	"global_pop_militancy_modifier = -0.01", "colonial_life_rating = -2", "prestige = 0.02", "max_naval_base = 1",
	"max_railroad = 1", "land_unit_start_experience = 2", "dig_in_cap = 1", "military_tactics = 0.05"};

// Takes one draw from r per call. Calls are independent, so an entry that asks for two effects can
// get the same line twice.
std::string effect_line(rng& r) {
	return std::string(national_effects[r.below(sizeof(national_effects) / sizeof(national_effects[0]))]);
}

} // namespace

// Reads the goods and factory goods of w, so these must be filled first, and appends to its
// technology_folders, technologies and inventions. Technologies are made before inventions because
// each invention's limit names a technology of its own category.
void write_technology_files(world& w, rng& r, name_maker& names, file_set& out) {
	std::string tech = "# Technology folders by category, and the technology schools.\nfolders = {\n";
	std::vector<std::vector<std::string>> folders(5);
	for(size_t c = 0; c < 5; ++c) {
		tech += "\t" + std::string(categories[c]) + "_tech = {\n";
		// The category key goes in just before its five folders, so the list holds six entries per
		// category.
		w.technology_folders.push_back(std::string(categories[c]) + "_tech");
		for(int32_t f = 0; f < 5; ++f) {
			folders[c].push_back(names.key(2, 2) + "_studies");
			tech += "\t\t" + folders[c].back() + "\n";
			w.technology_folders.push_back(folders[c].back());
		}
		tech += "\t}\n";
	}
	tech += "}\nschools = {\n\ttraditional_academic = {\n\t}\n";
	for(size_t c = 0; c < 5; ++c)
		tech += "\t" + std::string(categories[c]) + "_school = {\n\t\t" + std::string(categories[c]) +
			"_tech_research_bonus = 0.15\n\t}\n";
	out["common/technology.txt"] = tech + "}\n";

	// Stays empty in a world without factory goods; the test before the pick below is needed
	// because picking from an empty vector would take a remainder by zero.
	std::vector<std::string> factory_buildings;
	for(auto g : w.factory_goods)
		factory_buildings.push_back(w.goods[size_t(g)].name + "_works");
	// Indexed by c * 2 + i % 2: army technologies take the first two names, navy ones the last
	// two. For example c = 1 and i = 3 gives index 3, transport.
	static constexpr std::string_view units[] = {"artillery", "cavalry", "ship_of_the_line", "transport"};

	uint32_t const total = w.size.technologies;
	std::vector<std::vector<std::string>> tech_of_category(5);
	for(size_t c = 0; c < 5; ++c) {
		std::string s = "# " + std::string(categories[c]) + " technologies.\n";
		// The remainder goes to the first categories, one each: 27 technologies split into 6, 6,
		// 5, 5 and 5.
		uint32_t const count = total / 5 + (c < total % 5 ? 1 : 0);
		for(uint32_t i = 0; i < count; ++i) {
			auto const name = names.key(2, 3) + "_" + std::string(categories[c]);
			auto const& folder = folders[c][i % 5];
			// Each run of five technologies, one per folder, shares a year. With 60 in the
			// category there are 12 runs: i = 7 is in run 1, so 1830 + 90 / 12 = 1837, at a cost
			// of 3600 + 7 * 60 = 4020. The max avoids a division by zero when a category has fewer
			// than five.
			int32_t const year = 1830 + int32_t(i / 5) * 90 / int32_t(std::max<uint32_t>(1, count / 5));
			s += name + " = {\n\tarea = " + folder + "\n\tyear = " + std::to_string(year) + "\n\tcost = " +
				std::to_string(3600 + (year - 1830) * 60) + "\n";
			s += "\t" + effect_line(r) + "\n";
			// The first army and industry technologies open the first railroad level.
			if(i == 0 && (c == 0 || c == 4))
				s += "\tmax_railroad = 1\n";
			if(r.percent(50))
				s += "\t" + effect_line(r) + "\n";
			// The category is tested before the draw, so other categories consume no random number
			// here. Swapping the two would shift all later draws and change the world a seed
			// gives.
			if(c == 0 && r.percent(25))
				s += "\tinfantry = {\n\t\tattack = 1\n\t\tdefence = 1\n\t}\n";
			if(c == 2 && r.percent(40))
				s += "\trgo_goods_output = { " + w.goods[size_t(r.below(uint32_t(w.goods.size())))].name + " = 0.1 }\n";
			if(c == 4 && !factory_buildings.empty() && r.percent(30))
				s += "\tactivate_building = " + r.pick(factory_buildings) + "\n";
			if(c <= 1 && i < 4)
				s += "\tactivate_unit = " + std::string(units[c * 2 + (i % 2)]) + "\n";
			s += "\tai_chance = { factor = " + decimal(r.between(5, 20), 1) + " }\n}\n";
			w.technologies.push_back(name);
			tech_of_category[c].push_back(name);
		}
		out["technologies/" + std::string(categories[c]) + "_tech.txt"] = s;
	}

	static constexpr std::string_view crimes[] = {"road_banditry", "harbour_piracy", "forgery_rings"};
	uint32_t const inventions = w.size.inventions;
	for(size_t c = 0; c < 5; ++c) {
		std::string s = "# " + std::string(categories[c]) + " inventions; the category comes from this file's name.\n";
		uint32_t const count = inventions / 5 + (c < inventions % 5 ? 1 : 0);
		for(uint32_t i = 0; i < count; ++i) {
			auto const name = names.key(2, 3) + "_idea";
			// Needs at least one technology in the category; the floor of 25 in sizes_for gives
			// each category five or more.
			auto const& needs = r.pick(tech_of_category[c]);
			s += name + " = {\n\tlimit = {\n\t\t" + needs + " = 1\n";
			if(r.percent(30))
				s += "\t\tyear = " + std::to_string(r.between(1840, 1900)) + "\n";
			// A name joins w.inventions only once its entry is complete, so an invention can
			// require only earlier ones, possibly of another category, and no circle of
			// requirements can form.
			if(r.percent(20) && !w.inventions.empty())
				s += "\t\t" + w.inventions[r.below(uint32_t(w.inventions.size()))] + " = 1\n";
			s += "\t}\n\tchance = {\n\t\tbase = " + std::to_string(r.between(1, 5)) + "\n";
			if(r.percent(60))
				s += "\t\tmodifier = { factor = 2 year = " + std::to_string(r.between(1840, 1900)) + " }\n";
			if(r.percent(30))
				s += "\t\tmodifier = { factor = 1.5 literacy = 0.4 }\n";
			// Its holders share the prestige, the first ones most: the nations that research fastest.
			s += "\t}\n\tshared_prestige = " + std::to_string(r.between(2, 6)) + "\n";
			s += "\teffect = {\n\t\t" + effect_line(r) + "\n";
			if(r.percent(40))
				s += "\t\t" + effect_line(r) + "\n";
			if(c == 0 && r.percent(20))
				s += "\t\tinfantry = { attack = 0.5 }\n";
			if(c == 0 && r.percent(15))
				s += "\t\trebel_org_gain = { faction = all value = -0.1 }\n";
			if(c == 2 && r.percent(30))
				s += "\t\trgo_goods_output = { " + w.goods[size_t(r.below(uint32_t(w.goods.size())))].name + " = 0.1 }\n";
			if(c == 4 && r.percent(30))
				s += "\t\tfactory_goods_throughput = { " + w.goods[size_t(r.pick(w.factory_goods))].name + " = 0.05 }\n";
			// The bound on i keeps the index within the three crimes, each of which is enabled by
			// one culture invention.
			if(c == 3 && i < 3)
				s += "\t\tenable_crime = " + std::string(crimes[i]) + "\n";
			if(c == 1 && i == 0)
				s += "\t\tactivate_unit = irregular\n";
			s += "\t}\n}\n";
			w.inventions.push_back(name);
		}
		out["inventions/" + std::string(categories[c]) + "_inventions.txt"] = s;
	}
}

} // namespace worldgen

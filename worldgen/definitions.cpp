// Common definitions: peoples, goods, buildings, politics, military, pop types, interface and
// localisation.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "worldgen/world.hpp"

namespace worldgen {

namespace {

std::vector<int32_t> goods_of_group(world const& w, int32_t group) {
	std::vector<int32_t> v;
	for(size_t i = 0; i < w.goods.size(); ++i)
		if(w.goods[i].group == group)
			v.push_back(int32_t(i));
	return v;
}

std::string const& good_name(world const& w, int32_t i) {
	return w.goods[size_t(i)].name;
}

// Up to n distinct goods from the list, each with an amount drawn from [lo, hi].
struct drawn_amount {
	int32_t good = 0;
	int32_t amount = 0;
};
std::vector<drawn_amount> draw_amounts(rng& r, std::vector<int32_t> const& from, int32_t n, int32_t lo, int32_t hi) {
	std::vector<int32_t> chosen;
	for(int32_t k = 0; k < n * 3 && int32_t(chosen.size()) < n; ++k) {
		auto const g = r.pick(from);
		if(std::find(chosen.begin(), chosen.end(), g) == chosen.end())
			chosen.push_back(g);
	}
	std::vector<drawn_amount> v;
	for(auto g : chosen)
		v.push_back({g, r.between(lo, hi)});
	return v;
}

// "{ a = x b = y }" of the goods and amounts, the amounts in units of 10^-decimals.
std::string amounts_text(world const& w, std::vector<drawn_amount> const& v, int32_t decimals) {
	std::string s = "{";
	for(auto const& x : v)
		s += " " + good_name(w, x.good) + " = " + decimal(x.amount, decimals);
	return s + " }";
}

// "{ a = x b = y }" of up to n distinct goods from the list.
std::string goods_amounts(world const& w, rng& r, std::vector<int32_t> const& from, int32_t n, int32_t lo, int32_t hi, int32_t decimals) {
	return amounts_text(w, draw_amounts(r, from, n, lo, hi), decimals);
}

// The drawn amounts scaled so that the goods they name cost `value` in all at their base prices,
// in hundredths, none below a hundredth.
std::vector<drawn_amount> priced_at(world const& w, std::vector<drawn_amount> v, double value) {
	double cost = 0.0;
	for(auto const& x : v)
		cost += double(x.amount) * double(w.goods[size_t(x.good)].cost_cents);
	for(auto& x : v)
		x.amount = std::max(1, int32_t(std::lround(10000.0 * value * double(x.amount) / std::max(cost, 1.0))));
	return v;
}

std::string yes_no(bool b) {
	return b ? "yes" : "no";
}

} // namespace

void make_definitions(world& w, rng& r, name_maker& names) {
	w.good_groups = {"military_goods", "raw_material_goods", "industrial_goods", "consumer_goods", "industrial_and_consumer_goods"};
	static constexpr int32_t per_group[] = {5, 20, 8, 8, 4};
	for(int32_t g = 0; g < 5; ++g) {
		for(int32_t i = 0; i < per_group[g]; ++i) {
			// A price steps a hundredth a day, and only towards a target more than a step away: the
			// cheaper a good, the wider that dead band as a share of its price (a half per cent at 2),
			// and a market near balance stood still for years. At 10 or more it is a tenth of a per cent.
			// At most 50, a price stays below 100 (the trade window's price field holds "99.9 £") while
			// its buyers want up to three times what is offered.
			good x{names.key(2, 3), g, 1000 + r.between(0, 2920) * 4000 / 2920, g == 1, g == 1 && i < 10};
			if(g != 1)
				w.factory_goods.push_back(int32_t(w.goods.size()));
			w.goods.push_back(std::move(x));
		}
	}
	for(int32_t i = 0; i < 7; ++i)
		w.ideologies.push_back(names.key(2, 3));
	for(int32_t i = 0; i < 5; ++i)
		w.governments.push_back(names.key(2, 3) + "_rule");
	for(int32_t i = 0; i < 4; ++i)
		w.rebel_types.push_back(names.key(2, 3) + "_rebels");
	w.cb_types = {"status_quo", "liberate_country"};
	for(int32_t i = 0; i < 6; ++i)
		w.cb_types.push_back(names.key(2, 3) + "_claim");
	w.personalities = {"no_personality"};
	w.backgrounds = {"no_background"};
	for(int32_t i = 0; i < 14; ++i) {
		w.personalities.push_back(names.key(2, 3));
		w.backgrounds.push_back(names.key(2, 3));
	}
	for(int32_t i = 0; i < 4; ++i)
		w.national_values.push_back("nv_" + names.key(2, 2));

	// Issues: five of each party and reform group, economic and military reforms for the unciv. The
	// first reforms of each group take the names the interface files give the reforms panes' windows.
	static constexpr int32_t per_issue_group[] = {5, 5, 5, 3, 3};
	static constexpr std::string_view shown_reforms[][2] = {{}, {"voting_right", "press_rights"}, {"civil_service"},
		{"drill_reform"}, {"land_reform"}};
	for(int32_t g = 0; g < 5; ++g) {
		for(int32_t i = 0; i < per_issue_group[g]; ++i) {
			issue is{names.key(2, 2) + (g == 0 ? "_policy" : "_reform"), {}, g};
			if(i < 2 && !shown_reforms[g][i].empty())
				is.name = std::string(shown_reforms[g][i]);
			int32_t const n = r.between(2, 4);
			for(int32_t k = 0; k < n; ++k)
				is.options.push_back(names.key(2, 3));
			w.issues.push_back(std::move(is));
		}
	}
	for(int32_t i = 0; i < 40; ++i)
		w.event_modifiers.push_back(names.key(2, 3) + "_mood");
}

namespace {

// A leader's portrait, 24 x 32: a head and shoulders in the coat's colour, lit from the left, on a
// dark ground, so that a picture (not a neutral stand-in) shows where the leader is drawn.
std::string leader_portrait(rgb coat) {
	constexpr uint32_t width = 24;
	constexpr uint32_t height = 32;
	std::vector<std::array<uint8_t, 4>> pixels;
	pixels.reserve(width * height);
	for(uint32_t y = 0; y < height; ++y) {
		for(uint32_t x = 0; x < width; ++x) {
			int32_t const dx = int32_t(2 * x) - 23;
			int32_t const head_dy = int32_t(2 * y) - 25;
			int32_t const body_dy = int32_t(2 * y) - 63;
			bool const head = dx * dx + head_dy * head_dy <= 11 * 11;
			bool const body = y >= 21 && dx * dx + body_dy * body_dy <= 21 * 21;
			uint8_t const light = x < width / 2 ? 30 : 0;
			if(head)
				pixels.push_back({uint8_t(200 + light / 2), uint8_t(160 + light / 2), 130, 255});
			else if(body)
				pixels.push_back({uint8_t(coat.r + light), uint8_t(coat.g + light), uint8_t(coat.b + light), 255});
			else
				pixels.push_back({50, 46, 40, 255});
		}
	}
	return argb_dds(width, height, pixels);
}

// The goods by their use, for the files that name goods.
struct goods_lists {
	std::vector<int32_t> military, raw, industrial, consumer, luxury;
	std::vector<int32_t> farm; // raw goods grown on farms
	int32_t money = -1;        // the first raw good that is not grown
};

goods_lists lists_of(world const& w) {
	goods_lists g{goods_of_group(w, 0), goods_of_group(w, 1), goods_of_group(w, 2), goods_of_group(w, 3), goods_of_group(w, 4), {}};
	for(auto i : g.raw) {
		if(w.goods[size_t(i)].farm)
			g.farm.push_back(i);
		else if(g.money < 0)
			g.money = i;
	}
	return g;
}

// The start date, the defines, the nation tags and every nation's file.
void write_nation_files(world const& w, rng& r, file_set& out) {
	out["common/bookmarks.txt"] =
		"# The start date of the generated world.\nbookmark = {\n\tname = \"BM_GEN_START\"\n\tdesc = \"BM_GEN_START_DESC\"\n"
		"\tdate = 1836.1.1\n\tcameraX = 400\n\tcameraY = 300\n}\n";
	out["common/defines.lua"] = "-- Defines of the generated world.\ndefines = {\n\tstart_date = '1836.1.1',\n"
		"\tend_date = '1936.1.1',\n\tcountry = {\n\t\tYEARS_OF_NATIONALISM = 20,\n\t\tGREAT_NATIONS_COUNT = 8,\n"
		"\t\tbase_truce_months = 60,\n\t},\n}\n";

	// Nations and their files.
	std::string countries = "# Nation tags and the file of each, relative to common/.\n";
	for(auto const& n : w.nations)
		countries += n.tag + " = \"countries/" + n.name + ".txt\"\n";
	countries += "REB = \"countries/Rebels.txt\"\n";
	out["common/countries.txt"] = countries;
	out["common/countries/Rebels.txt"] = "color = " + colour_text(rebel_colour) + "\ngraphical_culture = generic\n";
	for(auto const& n : w.nations) {
		// Picture sets of the engine's fixed list, by the nation's culture group.
		static constexpr std::string_view pictures[] = {"generic", "EuropeanGC", "AsianGC", "AfricanGC", "MiddleEasternGC",
			"SouthAmericanGC", "IndianGC"};
		std::string s = "color = " + colour_text(n.colour) + "\ngraphical_culture = " +
			std::string(pictures[size_t(w.cultures[size_t(n.culture)].group) % 7]) + "\n";
		if(r.percent(30))
			s += w.governments[r.below(uint32_t(w.governments.size()))] + " = " + colour_text(rgb{uint8_t(r.below(256)),
				uint8_t(r.below(256)), uint8_t(r.below(256))}) + "\n";
		for(size_t p = 0; p < n.parties.size(); ++p) {
			s += "\nparty = {\n\tname = \"" + n.parties[p] + "\"\n\tstart_date = 1800.1.1\n\tend_date = 2000.1.1\n\tideology = " +
				w.ideologies[size_t(n.party_ideologies[p])] + "\n";
			for(auto const& is : w.issues)
				if(is.group == 0)
					s += "\t" + is.name + " = " + r.pick(is.options) + "\n";
			s += "}\n";
		}
		s += "\nunit_names = {\n\tinfantry = { \"First " + n.name + "\" \"" + n.name + " Guard\" }\n\tfrigate = { " + n.name + "_star }\n}\n";
		out["common/countries/" + n.name + ".txt"] = s;
	}
}

// Religions, cultures and the leader portraits of each culture group.
void write_people_files(world const& w, rng& r, file_set& out) {
	std::string religion = "# Religion groups; colours are fractions of 255.\n";
	int32_t icon = 1;
	for(size_t g = 0; g < w.religion_groups.size(); ++g) {
		religion += w.religion_groups[g] + " = {\n";
		for(auto const& x : w.religions)
			if(x.group == int32_t(g))
				religion += "\t" + x.name + " = {\n\t\ticon = " + std::to_string(icon++) + "\n\t\tcolor = { " +
					decimal(r.between(0, 100), 2) + " " + decimal(r.between(0, 100), 2) + " " + decimal(r.between(0, 100), 2) +
					" }\n" + (r.percent(15) ? "\t\tpagan = yes\n" : "") + "\t}\n";
		religion += "}\n";
	}
	out["common/religion.txt"] = religion;

	std::string cultures = "# Culture groups and their cultures.\n";
	// Every other group's people may emigrate abroad.
	for(size_t gi = 0; gi < w.culture_groups.size(); ++gi) {
		auto const& g = w.culture_groups[gi];
		cultures += g.name + " = {\n\tleader = " + g.name + "\n\tunit = " + g.name + "\n\tis_overseas = " + yes_no(gi % 2 == 0) + "\n";
		for(auto c : g.cultures) {
			auto const& x = w.cultures[size_t(c)];
			cultures += "\n\t" + x.name + " = {\n\t\tcolor = { " + std::to_string(r.below(256)) + " " + std::to_string(r.below(256)) +
				" " + std::to_string(r.below(256)) + " }\n";
			if(r.percent(20))
				cultures += "\t\tradicalism = " + std::to_string(r.between(1, 30) * 10) + "\n";
			// Names as a reader writes them, capitalised.
			cultures += "\t\tfirst_names = { " + words_of(x.name + "a") + " " + words_of(x.name + "o") + " \"" + words_of(g.name) + " " +
				words_of(x.name) + "\" }\n";
			cultures += "\t\tlast_names = { " + words_of(x.name + "sen") + " " + words_of(g.name + "vik") + " }\n\t}\n";
		}
		cultures += "}\n";
	}
	out["common/cultures.txt"] = cultures;
	for(auto const& g : w.culture_groups) {
		out["gfx/interface/leaders/" + g.name + "_general_1.dds"] = leader_portrait({70, 80, 55});
		out["gfx/interface/leaders/" + g.name + "_admiral_1.dds"] = leader_portrait({30, 45, 90});
	}
}

// Goods, buildings and how goods are made.
void write_economy_files(world const& w, rng& r, goods_lists const& lists, file_set& out) {
	std::string goods = "# Goods by group; the first mined raw material is the money good.\n";
	for(size_t g = 0; g < w.good_groups.size(); ++g) {
		goods += w.good_groups[g] + " = {\n";
		for(auto const& x : w.goods) {
			if(x.group != int32_t(g))
				continue;
			goods += "\t" + x.name + " = {\n\t\tcost = " + decimal(x.cost_cents, 2) + "\n\t\tcolor = { " +
				std::to_string(r.below(256)) + " " + std::to_string(r.below(256)) + " " + std::to_string(r.below(256)) + " }\n";
			if(&x - w.goods.data() == lists.money)
				goods += "\t\tmoney = yes\n";
			// Every good is on sale from the start: the history places factories of every made good
			// and the computer players may build them, so a good kept from the market would be made
			// and never bought.
			if(g >= 3)
				(void)r.percent(30); // the draw of the first version's goods held back
			goods += "\t}\n";
		}
		goods += "}\n";
	}
	out["common/goods.txt"] = goods;

	auto const& raw = lists.raw;
	auto const& industrial = lists.industrial;
	auto const& consumer = lists.consumer;
	std::string buildings = "# Factory types, province buildings and the two marker buildings.\n";
	for(size_t i = 0; i < w.factory_goods.size(); ++i) {
		auto const& name = good_name(w, w.factory_goods[i]);
		buildings += name + "_works = {\n\ttype = factory\n\ttime = " + std::to_string(r.between(300, 500)) + "\n" +
			(i % 3 == 0 ? "\tdefault_enabled = yes\n" : "") + "\tproduction_type = " + name + "_works\n\tgoods_cost = " +
			goods_amounts(w, r, raw, 2, 10, 80, 0) + "\n}\n";
	}
	buildings += "fort = {\n\ttype = fort\n\ttime = 730\n\tmax_level = 6\n\tcolonial_points = { 10 20 30 }\n\tgoods_cost = " +
		goods_amounts(w, r, industrial, 2, 20, 60, 0) + "\n\tdefence = 1\n}\n";
	buildings += "naval_base = {\n\ttype = naval_base\n\ttime = 730\n\tmax_level = 6\n\tgoods_cost = " +
		goods_amounts(w, r, industrial, 2, 20, 60, 0) + "\n\tcolonial_range = 40\n\tlocal_ship_build = -0.1\n}\n";
	buildings += "railroad = {\n\ttype = infrastructure\n\ttime = 730\n\tmax_level = 6\n\tinfrastructure = 0.16\n\tgoods_cost = " +
		goods_amounts(w, r, raw, 2, 20, 60, 0) + "\n\tmovement_cost = -0.05\n}\n";
	buildings += "province_selector = {\n\ttype = province_selector\n}\nimmigrator = {\n\ttype = immigrator\n}\n";
	out["common/buildings.txt"] = buildings;

	std::string production = "# How goods are made: templates first, then factory, RGO and artisan productions.\n"
		"factory_template = {\n\ttype = factory\n\tworkforce = 10000\n\towner = { poptype = capitalists effect = input amount = 1 }\n"
		"\temployees = {\n\t\t{ poptype = craftsmen effect = throughput amount = 0.8 }\n"
		"\t\t{ poptype = clerks effect = output amount = 0.2 }\n\t}\n}\n"
		"farm_template = {\n\ttype = rgo\n\tworkforce = 40000\n\towner = { poptype = aristocrats effect = output amount = 1 }\n"
		"\temployees = {\n\t\t{ poptype = farmers effect = output amount = 1 }\n\t}\n}\n"
		"mine_template = {\n\ttype = rgo\n\tworkforce = 40000\n\towner = { poptype = aristocrats effect = output amount = 1 }\n"
		"\temployees = {\n\t\t{ poptype = labourers effect = output amount = 1 }\n\t}\n}\n"
		"artisan_template = {\n\ttype = artisan\n\tworkforce = 10000\n\towner = { poptype = artisans effect = output amount = 1 }\n}\n\n";
	std::vector<int32_t> inputs = raw;
	inputs.insert(inputs.end(), industrial.begin(), industrial.end());
	// A unit of output is worth more than its inputs at base prices, so that making goods pays
	// where the prices stand near their base.
	constexpr double input_share = 0.6;
	auto const output_cost = [&](int32_t g) { return double(w.goods[size_t(g)].cost_cents) / 100.0; };
	for(auto g : w.factory_goods) {
		production += good_name(w, g) + "_works = {\n\ttemplate = factory_template\n\tinput_goods = " +
			amounts_text(w, priced_at(w, draw_amounts(r, inputs, 2, 5, 30), input_share * output_cost(g)), 2) +
			"\n\toutput_goods = " + good_name(w, g) + "\n\tvalue = 1.0\n";
		if(r.percent(40))
			production += "\tbonus = {\n\t\ttrigger = { year = " + std::to_string(r.between(1840, 1900)) + " }\n\t\tvalue = 0.25\n\t}\n";
		production += "}\n";
	}
	for(auto g : raw) {
		bool const f = w.goods[size_t(g)].farm;
		production += good_name(w, g) + "_rgo = {\n\ttemplate = " + (f ? "farm" : "mine") + "_template\n\toutput_goods = " +
			good_name(w, g) + "\n\tvalue = " + decimal(r.between(5, 20), 1) + "\n\t" + (f ? "farm" : "mine") + " = yes\n}\n";
	}
	for(auto g : consumer)
		production += "artisan_" + good_name(w, g) + " = {\n\ttemplate = artisan_template\n\tinput_goods = " +
			amounts_text(w, priced_at(w, draw_amounts(r, raw, 1, 5, 15), input_share * output_cost(g)), 2) +
			"\n\toutput_goods = " + good_name(w, g) + "\n\tvalue = 1.0\n}\n";
	out["common/production_types.txt"] = production;
}

// Ideologies, issues, governments and casus belli.
void write_politics_files(world const& w, rng& r, file_set& out) {
	// The first four are held from the start (no date); the later ones wait for their dates.
	std::string ideologies = "# Ideology groups; the first ideology reduces militancy.\n";
	for(size_t i = 0; i < w.ideologies.size(); ++i) {
		if(i == 0 || i == 2 || i == 5)
			ideologies += (i ? "}\n" : "") + w.ideologies[i] + "_group = {\n";
		ideologies += "\t" + w.ideologies[i] + " = {\n\t\tcolor = { " + std::to_string(r.below(256)) + " " +
			std::to_string(r.below(256)) + " " + std::to_string(r.below(256)) + " }\n" +
			(i < 4 ? std::string() : "\t\tdate = " + std::to_string(r.between(1840, 1880)) + ".3.1\n") +
			(i == 0 ? "\t\tcan_reduce_militancy = yes\n" : "") + (i == 3 ? "\t\tuncivilized = no\n" : "");
		for(auto key : {"add_political_reform", "remove_political_reform", "add_social_reform", "remove_social_reform",
				 "add_military_reform", "add_economic_reform"})
			ideologies += "\t\t" + std::string(key) + " = { factor = " + decimal(r.between(1, 10), 1) + " }\n";
		ideologies += "\t}\n";
	}
	out["common/ideologies.txt"] = ideologies + "}\n";

	static constexpr std::string_view issue_groups[] = {"party_issues", "political_reforms", "social_reforms",
		"military_reforms", "economic_reforms"};
	std::string issues = "# Issue groups: party issues, then the reforms.\n";
	bool jingoism = false;
	for(int32_t g = 0; g < 5; ++g) {
		issues += std::string(issue_groups[g]) + " = {\n";
		for(size_t k = 0; k < w.issues.size(); ++k) {
			auto const& is = w.issues[k];
			if(is.group != g)
				continue;
			issues += "\t" + is.name + " = {\n";
			if(g >= 1 && r.percent(30))
				issues += "\t\tnext_step_only = yes\n";
			if(g == 2 && !jingoism)
				issues += "\t\tadministrative = yes\n";
			for(size_t o = 0; o < is.options.size(); ++o) {
				issues += "\t\t" + is.options[o] + " = {\n";
				if(k == 0 && o == 0)
					issues += "\t\t\trules = { build_factory = yes expand_factory = yes build_railway = yes }\n";
				// The first voting right lets the rich vote, the second the middle strata too, the rest everyone.
				if(is.name == "voting_right") {
					static constexpr std::string_view votes[] = {"rich_vote", "middle_vote", "poor_vote"};
					for(size_t v = 0; v <= o && v < 3; ++v)
						issues += "\t\t\t" + std::string(votes[v]) + " = 1\n";
				}
				if(o > 0) {
					if(g == 1 && !jingoism) {
						issues += "\t\t\tis_jingoism = yes\n\t\t\trules = { build_railway = yes build_factory = yes }\n";
						jingoism = true;
					}
					if(g >= 3)
						issues += "\t\t\ttechnology_cost = " + std::to_string(100 * r.between(1, 6)) + "\n";
					static constexpr std::string_view effects[] = {"research_points_modifier = 0.05", "max_tariff = 0.4",
						"global_assimilation_rate = -0.1", "suppression_points_modifier = 0.2", "administrative_efficiency = 0.05",
						"rgo_output = 0.05", "land_organisation = 0.1", "war_exhaustion = 0.5", "min_tariff = 0.1"};
					issues += "\t\t\t" + std::string(effects[r.below(9)]) + "\n";
					if(r.percent(20))
						issues += "\t\t\tallow = { year = " + std::to_string(r.between(1836, 1900)) + " }\n";
					if(g >= 1 && r.percent(15))
						issues += "\t\t\ton_execute = {\n\t\t\t\ttrigger = { year = 1840 }\n\t\t\t\teffect = { prestige = 5 }\n\t\t\t}\n";
				}
				issues += "\t\t}\n";
			}
			issues += "\t}\n";
		}
		issues += "}\n";
	}
	out["common/issues.txt"] = issues;

	std::string governments = "# Forms of government and the ideologies that may rule under each.\n";
	for(size_t g = 0; g < w.governments.size(); ++g) {
		governments += w.governments[g] + " = {\n";
		for(size_t i = 0; i < w.ideologies.size(); ++i)
			governments += "\t" + w.ideologies[i] + " = " + yes_no(i == 0 || i == g || r.percent(50)) + "\n";
		bool const elects = g > 0;
		governments += "\telection = " + yes_no(elects) + "\n\tduration = " + (elects ? "48" : "0") +
			"\n\tappoint_ruling_party = " + yes_no(g < 3) + "\n\tflagType = " + std::string(government_flag_types[g]) + "\n}\n";
	}
	out["common/governments.txt"] = governments;

	std::string cb = "# Casus belli types.\n";
	for(size_t i = 0; i < w.cb_types.size(); ++i) {
		cb += w.cb_types[i] + " = {\n";
		if(i == 0)
			cb += "\tis_triggered_only = yes\n";
		cb += "\tmonths = " + std::to_string(r.between(1, 24)) + "\n\ttruce_months = " + std::to_string(r.between(12, 60)) +
			"\n\tsprite_index = " + std::to_string(i + 1) + "\n\twar_name = " + w.cb_types[i] + "_war\n\tbadboy_factor = " +
			decimal(r.between(0, 30), 1) + "\n\tprestige_factor = 1\n\tpeace_cost_factor = " + std::to_string(r.between(1, 60)) + "\n";
		// Past status_quo the types take turns: one hands a state to a country the player names (which
		// it must list), the next takes a state for its holder.
		if(i == 0)
			cb += "\tpo_status_quo = yes\n\tcrisis = no\n";
		else if(i % 2 == 1)
			cb += "\tpo_transfer_provinces = yes\n\tallowed_countries = { from = { exists = yes } }\n";
		else
			cb += "\tpo_demand_state = yes\n";
		if(i > 0)
			cb += "\tcan_use = { year = 1830 }\n\tallowed_states = { year = 1830 }\n\ton_add = { prestige = 1 }\n";
		cb += "}\n";
	}
	out["common/cb_types.txt"] = cb;
}

// Traits, crimes, the modifier files, rebels, national focuses and the pop movement chances.
void write_modifier_files(world const& w, rng& r, goods_lists const& lists, file_set& out) {
	auto const& farm = lists.farm;
	std::string traits = "# Leader traits: personalities and backgrounds.\n";
	static constexpr std::string_view trait_keys[] = {"morale", "defence", "attack", "organisation", "experience", "speed",
		"reliability", "reconnaissance"};
	for(auto const* list : {&w.personalities, &w.backgrounds}) {
		traits += list == &w.personalities ? "personality = {\n" : "background = {\n";
		for(size_t i = 0; i < list->size(); ++i) {
			traits += "\t" + (*list)[i] + " = {\n";
			if(i > 0) {
				traits += "\t\t" + std::string(trait_keys[r.below(8)]) + " = " + decimal(r.between(1, 20), 2) + "\n";
				traits += "\t\t" + std::string(trait_keys[r.below(8)]) + " = " + std::to_string(r.between(1, 2)) + "\n";
			}
			traits += "\t}\n";
		}
		traits += "}\n";
	}
	out["common/traits.txt"] = traits;

	out["common/crime.txt"] = "# Crimes are province modifiers.\n"
		"petty_smuggling = {\n\tactive = yes\n\ttrigger = { year = 1830 }\n\ticon = 1\n\tlocal_rgo_output = -0.1\n}\n"
		"road_banditry = {\n\ttrigger = { year = 1845 }\n\ticon = 2\n\tsupply_limit = -1\n}\n"
		"harbour_piracy = {\n\ttrigger = { year = 1850 }\n\ticon = 3\n\tlocal_ship_build = 0.1\n}\n"
		"forgery_rings = {\n\ttrigger = { year = 1860 }\n\ticon = 4\n\tlocal_factory_output = -0.05\n}\n";
	out["common/triggered_modifiers.txt"] = "# Modifiers that apply to a nation while their trigger holds.\n"
		"trade_boom = {\n\ttrigger = { year = 1840 }\n\ticon = 3\n\tsupply_limit = 2\n\tprestige = 0.01\n}\n"
		"long_peace = {\n\ttrigger = { war = no year = 1850 }\n\ticon = 4\n\tglobal_pop_militancy_modifier = -0.01\n}\n"
		"overstretched = {\n\ttrigger = { war_exhaustion = 20 }\n\ticon = 5\n\tmax_tax = -0.1\n}\n";
	std::string values = "# National values, icons numbered in file order.\n";
	static constexpr std::string_view value_effects[] = {"administrative_efficiency = 0.05", "research_points_modifier = 0.05",
		"global_pop_militancy_modifier = -0.02", "prestige = 0.01"};
	for(size_t i = 0; i < w.national_values.size(); ++i)
		values += w.national_values[i] + " = {\n\t" + std::string(value_effects[i % 4]) + "\n}\n";
	out["common/nationalvalues.txt"] = values;
	// Prestige follows power: a great power's gains count half as much again, a secondary power's a
	// quarter. Infamy falls only by the nations' "badboy" values, and a civilised nation fabricates no
	// casus belli while its infamy is above two fifths of the limit: a nation at peace sheds 3 a year,
	// so one that took a state is back at war within a few years instead of never.
	out["common/static_modifiers.txt"] = "# Modifiers the rules apply by situation, found by their fixed names.\n"
		"very_easy_player = { prestige = 0.02 }\neasy_player = { prestige = 0.01 }\nhard_player = { prestige = -0.01 }\n"
		"very_hard_player = { prestige = -0.02 }\nvery_easy_ai = { prestige = -0.02 }\neasy_ai = { prestige = -0.01 }\n"
		"hard_ai = { prestige = 0.01 }\nvery_hard_ai = { prestige = 0.02 }\noverseas = { local_rgo_output = -0.1 }\n"
		"coastal = { population_growth = 0.001 }\nnon_coastal = { }\ncoastal_sea = { }\nsea_zone = { }\n"
		"land_province = { supply_limit = 2 }\nblockaded = { local_rgo_output = -0.2 }\nno_adjacent_controlled = { }\n"
		"core = { local_ruling_party_support = 0.1 }\nhas_siege = { }\noccupied = { }\n"
		"nationalism = { pop_militancy_modifier = 0.05 }\ninfrastructure = { movement_cost = -0.1 }\n"
		"base_values = { max_tax = 1 max_tariff = 0.5 min_tariff = -0.5 }\nwar = { }\npeace = { badboy = -0.25 }\ndisarming = { }\n"
		"war_exhaustion = { }\nbadboy = { }\ndebt_default_to = { }\nbad_debter = { }\n"
		"great_power = { influence = 0.5 prestige = 0.5 }\nsecond_power = { prestige = 0.25 }\nciv_nation = { }\n"
		"unciv_nation = { }\naverage_literacy = { }\nplurality = { }\n"
		"generalised_debt_default = { }\ntotal_occupation = { }\ntotal_blockaded = { }\nin_bankrupcy = { }\n";
	std::string modifiers = "# Modifiers that events and decisions attach to nations and provinces.\n";
	static constexpr std::string_view modifier_effects[] = {"local_rgo_output = 0.1", "prestige = 0.02",
		"population_growth = 0.001", "pop_militancy_modifier = 0.02", "research_points_modifier = 0.03", "supply_limit = 1",
		"tax_efficiency = 0.05", "local_factory_output = -0.1"};
	for(size_t i = 0; i < w.event_modifiers.size(); ++i)
		modifiers += w.event_modifiers[i] + " = {\n\ticon = " + std::to_string(1 + i % 12) + "\n\t" +
			std::string(modifier_effects[r.below(8)]) + "\n}\n";
	out["common/event_modifiers.txt"] = modifiers;

	std::string rebels = "# Rebel types; government entries map a nation's government to the rebels' one.\n";
	static constexpr std::string_view areas[] = {"nation_culture", "nation", "culture", "all"};
	for(size_t i = 0; i < w.rebel_types.size(); ++i) {
		rebels += w.rebel_types[i] + " = {\n\ticon = " + std::to_string(i + 1) + "\n\tarea = " + std::string(areas[i % 4]) +
			"\n\tdefection = " + (i == 0 ? "culture" : "none") + "\n\tindependence = " + (i == 0 ? "culture" : "none") +
			"\n\tideology = " + w.ideologies[(i * 2) % w.ideologies.size()] + "\n\tallow_all_cultures = " + yes_no(i != 0) +
			"\n\toccupation_mult = " + decimal(r.between(2, 10), 1) + "\n\tgovernment = {\n";
		for(auto const& g : w.governments)
			rebels += "\t\t" + g + " = " + r.pick(w.governments) + "\n";
		rebels += "\t}\n\twill_rise = { factor = 1 }\n\tspawn_chance = { factor = 1 }\n\tmovement_evaluation = { factor = 1 }\n}\n";
	}
	out["common/rebel_types.txt"] = rebels;

	// A state's focus button shows the frame of its focus's icon number - 1, and frame 0 when the state
	// has none: the icons start at 2, so that every focus looks set.
	out["common/national_focus.txt"] = "# National focus categories and their focuses.\n"
		"rail_focus = {\n\trail_push = {\n\t\trailroads = 0.2\n\t\ticon = 2\n\t}\n}\n"
		"promotion_focus = {\n\tsoldier_focus = {\n\t\tsoldiers = 0.2\n\t\ticon = 3\n\t}\n"
		"\tclergy_focus = {\n\t\tclergymen = 0.15\n\t\ticon = 4\n\t}\n}\n"
		"production_focus = {\n\tfield_focus = {\n\t\t" + good_name(w, farm[0]) + " = 0.25\n\t\ticon = 5\n"
		"\t\tlimit = { year = 1830 }\n\t}\n}\n"
		"party_loyalty_focus = {\n\tloyal_focus = {\n\t\tideology = " + w.ideologies[0] + "\n\t\tloyalty_value = 0.01\n\t\ticon = 6\n\t}\n}\n";
	// Pops short of their needs or of work move; the chances are additive, so a pop that meets no
	// condition stays.
	out["common/pop_types.txt"] = "# Global pop movement chances, each a value modifier.\npromotion_chance = { factor = 1 }\n"
		"demotion_chance = { factor = 1 }\n"
		"migration_chance = {\n\tfactor = 1\n\tmodifier = { factor = 0.2 NOT = { life_needs = 0.9 } }\n"
		"\tmodifier = { factor = 0.1 unemployment = 0.05 }\n\tmodifier = { factor = -0.1 location = { is_capital = yes } }\n}\n"
		"colonialmigration_chance = {\n\tfactor = 1\n\tmodifier = { factor = 0.1 NOT = { everyday_needs = 0.5 } }\n}\n"
		"emigration_chance = {\n\tfactor = 1\n\tmodifier = { factor = 0.1 NOT = { life_needs = 0.7 } }\n"
		"\tmodifier = { factor = 0.05 unemployment = 0.1 }\n}\n"
		"assimilation_chance = { factor = 1 }\nconversion_chance = { factor = 1 }\n";
}

// The conditions that movement weights share, written as mods write them: from the candidate (or the
// pop's place) to the owner, over every province the owner owns and over each one's core holders,
// compared with the pop (`THIS`). The first usually fails, so it walks the whole nation.
constexpr std::string_view held_claims_of_own_people =
	"owner = { any_owned_province = { any_core = { primary_culture = THIS civilized = no } } }";
constexpr std::string_view owner_accepts_people = "owner = { NOT = { is_accepted_culture = THIS } }";

// The migration, emigration and promotion weights of pop type i: each mixes conditions on the
// candidate itself with conditions that only reach the candidate's owner or the pop.
std::string movement_modifiers(size_t i) {
	std::string s = "migration_target = {\n\tfactor = 1\n"
		"\tmodifier = { factor = 1.5 life_rating = 30 }\n"
		"\tmodifier = { factor = 0.8 is_coastal = yes }\n"
		"\tmodifier = { factor = 0.5 " + std::string(held_claims_of_own_people) + " }\n"
		"\tmodifier = { factor = 0.6 " + std::string(owner_accepts_people) + " }\n"
		"\tmodifier = { factor = 1.2 is_core = THIS owner = { any_owned_province = { any_core = { is_primary_culture = THIS } } } }\n"
		"\tmodifier = { factor = 0.9 THIS = { literacy = 0.5 } }\n"
		"\tmodifier = { factor = 0.7 OR = { is_coastal = yes owner = { is_greater_power = yes } } }\n"
		"}\n";
	s += "country_migration_target = {\n\tfactor = 1\n"
		"\tmodifier = { factor = 1.5 is_greater_power = yes }\n"
		"\tmodifier = { factor = 2 primary_culture = THIS }\n"
		"\tmodifier = { factor = 0.5 NOT = { is_accepted_culture = THIS } }\n"
		"\tmodifier = { factor = 1.1 THIS = { location = { " + std::string(held_claims_of_own_people) + " } } }\n"
		"}\n";
	// Mods copy the same blocks into every target of a pop type.
	s += "promote_to = {\n";
	for(size_t k : {size_t(5), size_t(7), size_t(9)}) {
		s += "\t" + std::string(pop_type_names[(i + k) % 11]) + " = {\n\t\tfactor = 1\n"
			"\t\tmodifier = { factor = 0.1 literacy = 0.1 }\n"
			"\t\tmodifier = { factor = 0.05 literacy = 0.4 }\n"
			"\t\tmodifier = { factor = -0.05 location = { " + std::string(held_claims_of_own_people) + " } }\n"
			"\t\tmodifier = { factor = -0.02 location = { " + std::string(owner_accepts_people) + " } }\n"
			"\t}\n";
	}
	return s + "}\n";
}

// The people of each pop type in a province of the start date, as the pop history draws them on
// average: the first entries' types, then any type, each of the mean size of its range.
std::vector<double> expected_people(world const& w) {
	double const entries = double(w.size.pops) / double(std::max(w.land_count, 1u));
	double const others = std::max(entries - double(std::size(first_pop_types)), 0.0) / double(std::size(pop_type_names));
	std::vector<double> v(std::size(pop_type_names));
	for(size_t t = 0; t < v.size(); ++t) {
		double const first = double(std::count(std::begin(first_pop_types), std::end(first_pop_types), t));
		auto const range = start_pop_size(t);
		v[t] = (first + others) * 0.5 * double(range.lo + range.hi);
	}
	return v;
}

bool is_rgo_worker(size_t type) {
	return pop_type_names[type] == "farmers" || pop_type_names[type] == "labourers";
}

// What a person needs of each raw good a day (in file units) for the people as a whole to buy the
// share below of the land's output of the good: a worker gathers 0.00005 of its province's good a
// day and a need of a is a x 0.00000005 a day for each person, so a good worked in a share s of the owned
// land, where the workers are a share v of the people, meets a need of 1000 x s x v for every person.
// The rest is left to the workshops, factories, armies and builders, which wait for goods that are
// short: where the people bought it all, the small worlds' nations would raise no army and build
// nothing.
std::vector<double> raw_needs(world const& w) {
	auto const people = expected_people(w);
	double all = 0.0, workers = 0.0;
	for(size_t t = 0; t < people.size(); ++t) {
		all += people[t];
		workers += is_rgo_worker(t) ? people[t] : 0.0;
	}
	std::vector<double> need(w.goods.size());
	double owned = 0.0;
	for(uint32_t i = 0; i < w.land_count; ++i) {
		if(w.provinces[i].owner < 0)
			continue;
		need[size_t(w.provinces[i].good)] += 1.0;
		owned += 1.0;
	}
	// The fewer provinces work a good, the further its real output falls from this expectation, and a
	// good asked for above its output reaches no nation that does not make it: the share bought keeps
	// a margin that grows as the provinces per good get fewer: a half on the tests' smallest worlds
	// (a few provinces per good), about 0.6 at a fifth of the size, about 0.77 at full size (a hundred
	// provinces per good), where the land's output stands near what the provinces promise.
	double const goods_worked = double(std::count_if(need.begin(), need.end(), [](double x) { return x > 0.0; }));
	double const per_good = owned / std::max(goods_worked, 1.0);
	double const bought_share = std::max(0.5, 0.9 - 1.3 / std::sqrt(std::max(per_good, 1.0)));
	for(auto& x : need)
		x = 1000.0 * bought_share * x / std::max(owned, 1.0) * workers / std::max(all, 1.0);
	return need;
}

// Pop types, whose roles are claimed by their keys, and unit types.
void write_pop_type_and_unit_files(world const& w, rng& r, goods_lists const& lists, file_set& out) {
	auto const& consumer = lists.consumer;
	auto const& luxury = lists.luxury;
	auto const& military = lists.military;
	auto const& farm = lists.farm;
	static constexpr std::string_view strata[] = {"rich", "poor", "middle", "rich", "middle", "middle", "poor", "poor", "poor",
		"middle", "poor"};
	static constexpr std::string_view roles[] = {"state_capital_only = no\n", "is_artisan = yes\nunemployment = yes\n",
		"administrative_efficiency = yes\ntax_eff = 1\n", "can_build = yes\nresearch_points = 1\nresearch_optimum = 0.01\n",
		"can_reduce_consciousness = yes\n", "", "can_work_factory = yes\nunemployment = yes\n", "equivalent = labourers\n",
		"equivalent = farmers\n", "leadership = 3\n", "can_be_recruited = yes\nallowed_to_vote = no\n"};
	// The land's output is what the people live on: every pop type needs every farm good for its
	// life and the other raw goods (but money) every day, in proportion to what the land makes of
	// each. The richer need more of the everyday goods, the poorer less.
	auto const need = raw_needs(w);
	constexpr int32_t made_goods_factor = 5;
	constexpr int32_t workshop_goods_factor = 10; // the consumer goods, which the artisans make as well
	auto const people = expected_people(w);
	auto const appetite = [&](size_t t) { return strata[t] == "rich" ? 2.0 : strata[t] == "middle" ? 1.5 : 1.0; };
	double mean_appetite = 0.0, all = 0.0;
	for(size_t t = 0; t < people.size(); ++t) {
		mean_appetite += appetite(t) * people[t];
		all += people[t];
	}
	mean_appetite /= std::max(all, 1.0);
	std::vector<int32_t> mined;
	for(auto g : lists.raw)
		if(!w.goods[size_t(g)].farm && g != lists.money)
			mined.push_back(g);
	// In hundredths, at most the 80 a needs entry may hold (a small world's few goods are each worked
	// in much of the land, and the rich need twice the poor's).
	constexpr double most_needed = 8000.0;
	auto const raw_amounts = [&](std::vector<int32_t> const& goods, double factor) {
		std::vector<drawn_amount> v;
		for(auto g : goods)
			if(need[size_t(g)] > 0.0)
				v.push_back({g, int32_t(std::lround(std::min(most_needed, 100.0 * need[size_t(g)] * factor)))});
		return v;
	};
	auto const total_of = [](std::vector<drawn_amount> const& v) {
		int32_t t = 0;
		for(auto const& x : v)
			t += x.amount;
		return t;
	};
	// The amount shared evenly by the goods (in the list's order), at least a hundredth each.
	auto const spread = [](std::vector<int32_t> const& goods, int32_t amount, std::vector<drawn_amount>& to) {
		for(auto g : goods)
			to.push_back({g, std::max(1, int32_t(std::lround(double(amount) / double(std::max<size_t>(goods.size(), 1)))))});
	};
	for(size_t i = 0; i < 11; ++i) {
		std::string s = "sprite = " + std::to_string(i + 1) + "\ncolor = { " + std::to_string(r.below(256)) + " " +
			std::to_string(r.below(256)) + " " + std::to_string(r.below(256)) + " }\nstrata = " + std::string(strata[i]) + "\n" +
			std::string(roles[i]);
		(void)draw_amounts(r, farm, 2, 5, 20); // the draws of the first version's two life needs
		s += "life_needs = " + amounts_text(w, raw_amounts(farm, 1.0), 2) + "\n";
		// The made goods, as much of them as the workshops and factories can serve: a drawn amount
		// of the consumer and luxury goods, a fixed one of the industrial and military goods, each
		// spread evenly over every good of its kind. The workshops share their work evenly among
		// the goods they may make and factories of every made good stand from the start, so a good
		// that only some types need (or a small type alone) is made far beyond what is bought.
		std::vector<drawn_amount> everyday;
		spread(consumer, total_of(draw_amounts(r, consumer, 3, 1, 10)) * 10 * workshop_goods_factor, everyday);
		spread(lists.industrial, 50 * made_goods_factor, everyday);
		for(auto const& x : raw_amounts(mined, appetite(i) / mean_appetite))
			everyday.push_back(x);
		s += "everyday_needs = " + amounts_text(w, everyday, 2) + "\n";
		std::vector<drawn_amount> luxuries;
		spread(luxury, total_of(draw_amounts(r, luxury, 2, 1, 5)) * 10 * made_goods_factor, luxuries);
		spread(military, 2 * 10 * made_goods_factor, luxuries);
		s += "luxury_needs = " + amounts_text(w, luxuries, 2) + "\n";
		s += "life_needs_income = { type = administration weight = 1 }\nideologies = {\n";
		for(size_t k = 0; k < w.ideologies.size(); ++k)
			s += "\t" + w.ideologies[k] + " = { factor = 1" + (k > 3 ? " modifier = { factor = 0 year = 1880 }" : "") + " }\n";
		s += "}\nissues = {\n";
		for(auto const& is : w.issues)
			if(is.group < 3)
				s += "\t" + r.pick(is.options) + " = { factor = 1 }\n";
		s += "}\n" + movement_modifiers(i);
		out["poptypes/" + std::string(pop_type_names[i]) + ".txt"] = s;
	}

	// Unit types.
	auto unit = [&](std::string const& name, std::string_view body) {
		bool const land = body.find("type = land") != std::string_view::npos;
		out["units/" + name + ".txt"] = name + " = {\n" + std::string(body) + "\tbuild_cost = " +
			goods_amounts(w, r, land ? lists.raw : military, 2, 5, 30, 0) + "\n\tsupply_cost = " + goods_amounts(w, r, farm, 1, 1, 5, 1) +
			"\n\tsupply_consumption = 1\n}\n";
	};
	unit("infantry", "\ticon = 1\n\ttype = land\n\tsprite = Infantry\n\tactive = yes\n\tunit_type = infantry\n\tprimary_culture = yes\n"
		"\tmaximum_speed = 4.0\n\tdefault_organisation = 30\n\tbuild_time = 90\n\treconnaissance = 1\n\tattack = 2\n\tdefence = 3\n"
		"\tdiscipline = 1\n\tsupport = 0\n");
	unit("irregular", "\ticon = 2\n\ttype = land\n\tsprite = Irregular\n\tactive = yes\n\tunit_type = infantry\n"
		"\tmaximum_speed = 4.0\n\tdefault_organisation = 20\n\tbuild_time = 60\n\tattack = 1\n\tdefence = 2\n\tdiscipline = 0.5\n");
	unit("artillery", "\ticon = 3\n\ttype = land\n\tsprite = Artillery\n\tactive = yes\n\tunit_type = support\n"
		"\tmaximum_speed = 3.0\n\tdefault_organisation = 30\n\tbuild_time = 120\n\tattack = 4\n\tdefence = 1\n\tsiege = 1\n\tsupport = 1\n");
	unit("cavalry", "\ticon = 5\n\ttype = land\n\tsprite = Cavalry\n\tactive = yes\n\tunit_type = cavalry\n"
		"\tmaximum_speed = 6.0\n\tdefault_organisation = 30\n\tbuild_time = 100\n\treconnaissance = 2\n\tattack = 3\n\tdefence = 1\n");
	unit("frigate", "\ticon = 4\n\tnaval_icon = 1\n\ttype = naval\n\tsprite = Frigate\n\tactive = yes\n\tunit_type = light_ship\n"
		"\tcapital = no\n\tcan_build_overseas = no\n\tmin_port_level = 1\n\tcolonial_points = 1\n\tmaximum_speed = 8.0\n"
		"\tdefault_organisation = 30\n\tbuild_time = 180\n\thull = 20\n\tgun_power = 8\n\tfire_range = 0.5\n\tevasion = 0.3\n");
	unit("ship_of_the_line", "\ticon = 6\n\tnaval_icon = 2\n\ttype = naval\n\tsprite = ShipOfTheLine\n\tactive = yes\n"
		"\tunit_type = big_ship\n\tcapital = yes\n\tmin_port_level = 2\n\tmaximum_speed = 6.0\n\tdefault_organisation = 30\n"
		"\tbuild_time = 365\n\thull = 40\n\tgun_power = 20\n\tfire_range = 0.6\n\tevasion = 0.1\n");
	unit("transport", "\ticon = 7\n\tnaval_icon = 3\n\ttype = naval\n\tsprite = Transport\n\tactive = yes\n\tunit_type = transport\n"
		"\tmaximum_speed = 7.0\n\tdefault_organisation = 10\n\tbuild_time = 90\n\thull = 10\n\tsupply_consumption_score = 1\n");
}

// The interface files the builder reads first.
void write_interface_files(file_set& out) {
	out["interface/generated.gfx"] = "spriteTypes = {\n\tspriteType = {\n\t\tname = \"GFX_terrainimg_plains\"\n"
		"\t\ttexturefile = \"gfx\\\\interface\\\\terrainimg_plains.dds\"\n\t}\n}\n";
	out["interface/generated.gui"] = "guiTypes = {\n\twindowType = {\n\t\tname = \"generated_window\"\n"
		"\t\tposition = { x = 0 y = 0 }\n\t\tsize = { x = 120 y = 60 }\n\t\tmoveable = 1\n\t}\n}\n";
}

} // namespace

void write_common_files(world const& w, rng& r, file_set& out) {
	auto const lists = lists_of(w);
	write_nation_files(w, r, out);
	write_people_files(w, r, out);
	write_economy_files(w, r, lists, out);
	write_politics_files(w, r, out);
	write_modifier_files(w, r, lists, out);
	write_pop_type_and_unit_files(w, r, lists, out);
	write_interface_files(out);
}

} // namespace worldgen

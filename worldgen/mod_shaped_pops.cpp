// Pop types weighed as a large mod weighs them: some 13,500 condition-weighted modifier blocks over
// the ideology, issue, migration and promotion weights, each with a few conditions on the pop, its
// province and its nation, for benchmarks of the demographic weighing at that scale.
#include <cstddef>
#include <string>
#include <vector>

#include "worldgen/world.hpp"

namespace worldgen {

namespace {

// The blocks of all pop types together.
constexpr size_t wanted_blocks = 13500;

// One condition of a block, as mods write them, drawn in turn from each family: the pop's type,
// culture, religion and own values, its province's values and its nation's.
std::string pop_condition(world const& w, rng& r) {
	switch(r.below(12)) {
	case 0:
		return "culture = " + w.cultures[r.below(uint32_t(w.cultures.size()))].name;
	case 1:
		return "religion = " + w.religions[r.below(uint32_t(w.religions.size()))].name;
	case 2:
		return "has_pop_type = " + std::string(pop_type_names[r.below(11)]);
	case 3:
		return "literacy = " + decimal(r.between(1, 9), 1);
	case 4:
		return "militancy = " + std::to_string(r.between(1, 9));
	case 5:
		return "location = { life_rating = " + std::to_string(r.between(15, 40)) + " }";
	case 6:
		return "location = { is_coastal = " + std::string(r.percent(50) ? "yes" : "no") + " }";
	case 7:
		return "location = { is_capital = no continent = " + w.continents[r.below(uint32_t(w.continents.size()))] + " }";
	case 8:
		return "country = { rank = " + std::to_string(r.between(4, 40)) + " }";
	case 9:
		return "country = { " + w.technologies[r.below(uint32_t(w.technologies.size()))] + " = 1 }";
	case 10:
		return "country = { civilized = " + std::string(r.percent(70) ? "yes" : "no") + " is_greater_power = no }";
	default:
		return "year = " + std::to_string(r.between(1836, 1900));
	}
}

// The same of a migration candidate (a province of the pop's nation, or a nation abroad): its own
// values, its owner's, and the pop's (`THIS`).
std::string candidate_condition(world const& w, rng& r, bool province) {
	switch(r.below(8)) {
	case 0:
		return province ? "life_rating = " + std::to_string(r.between(15, 40)) : "is_greater_power = yes";
	case 1:
		return province ? "is_coastal = yes" : "civilized = yes";
	case 2:
		return province ? "owner = { rank = " + std::to_string(r.between(4, 40)) + " }" : "rank = " + std::to_string(r.between(4, 40));
	case 3:
		return (province ? "owner = { " : "") + w.technologies[r.below(uint32_t(w.technologies.size()))] + " = 1" +
			(province ? " }" : "");
	case 4:
		return "THIS = { literacy = " + decimal(r.between(1, 9), 1) + " }";
	case 5:
		return "THIS = { culture = " + w.cultures[r.below(uint32_t(w.cultures.size()))].name + " }";
	case 6:
		return "THIS = { religion = " + w.religions[r.below(uint32_t(w.religions.size()))].name + " }";
	default:
		return "year = " + std::to_string(r.between(1836, 1900));
	}
}

// Where a block's conditions look from: the pop, or a migration candidate.
enum class seen_from { pop, province, nation };

std::string block(world const& w, rng& r, std::string const& factor, seen_from from) {
	std::string s = "modifier = { factor = " + factor;
	int32_t const conditions = r.between(2, 4);
	for(int32_t k = 0; k < conditions; ++k)
		s += " " + (from == seen_from::pop ? pop_condition(w, r) : candidate_condition(w, r, from == seen_from::province));
	return s + " }";
}

// A multiplicative factor near 1 and an additive step near 0.
std::string factor_of(rng& r) {
	return decimal(r.between(50, 150), 2);
}
std::string step_of(rng& r) {
	return (r.percent(50) ? "-" : "") + decimal(r.between(1, 10), 2);
}

// A value modifier of `blocks` blocks; `additive` weights take steps, the others factors.
std::string weight(world const& w, rng& r, size_t blocks, bool additive, std::string const& indent,
	seen_from from = seen_from::pop) {
	std::string s = "{\n" + indent + "\tfactor = 1\n";
	for(size_t b = 0; b < blocks; ++b)
		s += indent + "\t" + block(w, r, additive ? step_of(r) : factor_of(r), from) + "\n";
	return s + indent + "}\n";
}

} // namespace

void write_mod_shaped_pop_types(world const& w, file_set& out) {
	// Its own draws: the rest of the world stays that of the same seed without the option.
	rng r(w.opts.seed ^ 0x6D6F645F706F7073ull);
	std::vector<std::string> options;
	for(auto const& is : w.issues)
		if(is.group < 3)
			options.insert(options.end(), is.options.begin(), is.options.end());
	constexpr size_t types = std::size(pop_type_names);
	constexpr size_t targets = types - 1;
	constexpr size_t migration_blocks = 40;
	constexpr size_t country_blocks = 20;
	constexpr size_t promotion_blocks = 20;
	size_t const per_type = wanted_blocks / types;
	size_t const rest = per_type - migration_blocks - country_blocks - targets * promotion_blocks;
	size_t const candidates = w.ideologies.size() + options.size();
	size_t const per_candidate = candidates ? rest / candidates : 0;
	// What the candidates leave of a type's share goes to its migration weights.
	size_t const own_province_blocks = migration_blocks + rest - per_candidate * candidates;
	for(size_t i = 0; i < types; ++i) {
		auto& text = out["poptypes/" + std::string(pop_type_names[i]) + ".txt"];
		// The weights follow the type's other entries: they are written anew.
		auto const at = text.find("ideologies = {\n");
		if(at != std::string::npos)
			text.erase(at);
		text += "ideologies = {\n";
		for(auto const& x : w.ideologies)
			text += "\t" + x + " = " + weight(w, r, per_candidate, false, "\t");
		text += "}\nissues = {\n";
		for(auto const& x : options)
			text += "\t" + x + " = " + weight(w, r, per_candidate, false, "\t");
		text += "}\nmigration_target = " + weight(w, r, own_province_blocks, false, "", seen_from::province);
		text += "country_migration_target = " + weight(w, r, country_blocks, false, "", seen_from::nation);
		text += "promote_to = {\n";
		for(size_t k = 1; k < types; ++k)
			text += "\t" + std::string(pop_type_names[(i + k) % types]) + " = " + weight(w, r, promotion_blocks, true, "\t");
		text += "}\n";
	}
}

} // namespace worldgen

// Government flag types: their names in governments.txt and the file-name suffixes of their flag images.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace culture {

// A government's flag type is the position of its name here plus one; 0 is the plain flag.
inline constexpr std::array<std::string_view, 38> flag_type_names = {"republic", "communist", "fascist", "monarchy",
	"theocracy", "special", "spare", "populist", "realm", "other", "monarchy2", "monarchy3", "republic2", "republic3",
	"communist2", "communist3", "fascist2", "fascist3", "theocracy2", "theocracy3", "cosmetic_1", "cosmetic_2", "colonial",
	"nationalist", "sectarian", "socialist", "dominion", "agrarism", "national_syndicalist", "theocratic", "slot1", "slot2",
	"slot3", "slot4", "anarcho_liberal", "green", "traditionalist", "ultranationalist"};

} // namespace culture

namespace ogl {

// "_" and the type's name for the types 1 to 38; nothing for the plain flag or any other value.
inline std::string flag_type_suffix(uint8_t type) {
	if(type == 0 || type > culture::flag_type_names.size())
		return {};
	return "_" + std::string(culture::flag_type_names[type - 1]);
}

} // namespace ogl

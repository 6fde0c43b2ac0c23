// Fuzz target: a console line of any bytes through the parser, the argument check, the help line,
// and the distances the hints and suggestions use, without running it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/command_table.hpp"
#include "console/execute.hpp"
#include "console/fuzzy_match.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	std::string_view const line(reinterpret_cast<char const*>(data), size);
	auto const parsed = console::parse_command_line(line);
	int32_t const missing = console::first_missing_argument(parsed);
	if(missing < -1 || missing >= int32_t(console::argument_slots))
		__builtin_trap();
	if(parsed.command.id == console::command_id::none) {
		for(auto const& v : parsed.values)
			if(!std::holds_alternative<std::monostate>(v))
				__builtin_trap(); // no command reads no arguments
		return 0;
	}
	for(size_t i = 0; i < console::argument_slots; ++i) {
		auto const type = parsed.command.arguments[i].kind.type;
		auto const& v = parsed.values[i];
		bool const fits = std::holds_alternative<std::monostate>(v) ||
			(type == console::argument_type::numeric ? std::holds_alternative<int32_t>(v) : std::holds_alternative<std::string>(v));
		if(!fits || (type == console::argument_type::empty && !std::holds_alternative<std::monostate>(v)))
			__builtin_trap();
		if(auto const* t = std::get_if<std::string>(&v); t && !t->empty()) {
			// Distances are bounded by the longer text, and a text is at no distance from itself.
			auto const word = std::string_view(*t).substr(0, 64);
			if(console::levenshtein_distance(word, word) != 0 ||
				console::levenshtein_distance(word, parsed.command.name) > std::max(word.size(), parsed.command.name.size()) ||
				console::word_distance(word, parsed.command.description) > word.size() + parsed.command.description.size())
				__builtin_trap();
		}
	}
	auto const help = console::help_line(parsed.command);
	if(help.find(parsed.command.name) == std::string::npos)
		__builtin_trap();
	return 0;
}

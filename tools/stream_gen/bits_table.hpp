// Reads serialization/stream_bits.txt: the mask bit, masks and flags of every record kind.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace stream_gen {

struct bit_row {
	uint32_t bit = 0;
	std::string object;
	std::string property; // "$size", "$key" for a never-written keying side, or a column name
	bool scenario = false;
	bool save = false;
	bool unsaved = false;
	bool handle = false;   // a process handle: never taken from a stream
	int line = 0;
};

// Parses the table; problems go to `errors` as "file:line: text". Rows come out in bit order.
std::vector<bit_row> read_bits_table(std::string const& path, std::vector<std::string>& errors);
// The same over the table's text; `path` names it in the errors.
std::vector<bit_row> read_bits_text(std::string const& path, std::string const& table, std::vector<std::string>& errors);

} // namespace stream_gen

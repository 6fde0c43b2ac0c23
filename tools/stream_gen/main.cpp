// stream_gen: generates the record stream's masks and catalogue from the schema and bit tables.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bits_table.hpp"
#include "emit.hpp"

namespace {

// Reads one key and its largest width per line, skipping blank lines and # comments. A bad line is
// reported and left out, and reading goes on so that one run shows them all. When a key repeats,
// its last width wins.
std::map<std::string, uint32_t> read_caps(std::string const& path, std::vector<std::string>& errors) {
	std::map<std::string, uint32_t> caps;
	std::ifstream in(path);
	if(!in)
		errors.push_back(path + ": cannot be opened");
	std::string line;
	while(std::getline(in, line)) {
		if(line.empty() || line[0] == '#')
			continue;
		std::istringstream f(line);
		std::string key;
		uint32_t cap = 0;
		// 65535 is the largest width accepted; 65536 is reported.
		if(!(f >> key >> cap) || cap > 0xFFFF)
			errors.push_back(path + ": bad line: " + line);
		else
			caps[key] = cap;
	}
	return caps;
}

} // namespace

int main(int argc, char** argv) {
	if(argc < 5) {
		std::fprintf(stderr, "usage: stream_gen <stream_bits.txt> <stream_array_keys.txt> <schema folder> <output folder>\n");
		return 2;
	}
	std::string const bits_path = argv[1];
	std::string const keys_path = argv[2];
	std::string const schema_dir = argv[3];
	std::string const out_dir = argv[4];
	std::vector<std::string> errors;
	auto caps = read_caps(keys_path, errors);
	auto rows = stream_gen::read_bits_table(bits_path, errors);
	// The parser's gap check cannot notice rows missing from the end of the table; this count
	// does.
	if(rows.size() != 949)
		errors.push_back(bits_path + ": expected 949 bits, found " + std::to_string(rows.size()));
	// Stopping here leaves the list empty for emit_catalogue, which fails if it holds anything.
	if(!errors.empty()) {
		for(auto& e : errors)
			std::fprintf(stderr, "%s\n", e.c_str());
		return 1;
	}
	// The masks need only the bit table, so a schema problem found later ends the run after this
	// step.
	if(!stream_gen::emit_masks(rows, out_dir + "/stream_masks.cpp")) {
		std::fprintf(stderr, "cannot write %s/stream_masks.cpp\n", out_dir.c_str());
		return 1;
	}
	schema::table table;
	std::string schema_errors;
	if(!schema::read_table(schema_dir, table, schema_errors)) {
		std::fprintf(stderr, "%s", schema_errors.c_str());
		return 1;
	}
	if(!stream_gen::emit_catalogue(table, rows, caps, out_dir + "/stream_catalogue.cpp", errors)) {
		for(auto& e : errors)
			std::fprintf(stderr, "%s\n", e.c_str());
		// No errors after a failure means the output file was the problem.
		if(errors.empty())
			std::fprintf(stderr, "cannot write %s/stream_catalogue.cpp\n", out_dir.c_str());
		return 1;
	}
	return 0;
}

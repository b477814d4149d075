// Fuzz target: hostile bytes as an HTTP answer, as a service answer to each component, and as a config file.
#include "OvrinConfigFile.h"
#include "OvrinEdition.h"
#include "OvrinHost.h"
#include "OvrinHttp.h"
#include "OvrinHttpResponse.h"
#include "OvrinObserver.h"
#include "OvrinSereverConfig.h"
#include "OvrinYoutube.h"
#include "SSEncDec.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
class IgnoringObserver : public OvrinObserver
{
public:
	void OnNetworkError() override {}
	void OnRequestTimeout(int) override {}
	void OnRequestSuccess(int, char* payload, int length) override
	{
		// Touch every byte the component hands out.
		volatile char sink = 0;
		for (int i = 0; i < length; ++i)
			sink = sink ^ payload[i];
	}
	void OnRequestFailure(int, int) override {}
};

//! Hands an answer to a component as if its transport had just received it.
template <class Component>
class Fed : public Component
{
public:
	void Feed(const uint8_t* data, size_t size)
	{
		this->m_http->SetResponseStatus(200);
		this->m_http->SetResponseData(reinterpret_cast<const char*>(data), int(size));
		this->OnUpdateParse();
	}
};

void feedHttp(const uint8_t* data, size_t size)
{
	// The first byte chooses the piece size, as reads of any size may arrive.
	size_t piece = size ? size_t(data[0] % 64) + 1 : 1;
	for (const OvrinEdition* edition : {&OvrinEdition::Game(), &OvrinEdition::Kestra()})
	{
		OvrinHttpResponse response(*edition);
		size_t at = 0;
		while (at < size && response.Append(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at)) ==
		                        OvrinHttpResponse::RESPONSE_INCOMPLETE)
			at += piece;
		if (at >= size)
			response.EndOfStream();
	}
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// Components resolve their host when made: keep that on loopback, where nothing listens.
	OvrinHost::SetServiceHost("127.0.0.1:9");
	// A complete configuration answer writes its cache: into a folder of the fuzzer's own, gone at the end.
	static std::string folder = (std::filesystem::temp_directory_path() / "ovrin_fuzz_XXXXXX").string();
	if (!mkdtemp(folder.data()))
		return 0;
	OvrinHost::SetCurrentPath([](const char* name) { return folder + "/" + name; });
	std::atexit([] {
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	});
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	feedHttp(data, size);

	// Both components are made before either reads: a configuration answer names a new service host,
	// and a component made after it would look that host up on the network.
	IgnoringObserver observer;
	Fed<OvrinSereverConfig> config;
	config.RegisterObserver(&observer);
	Fed<OvrinYoutube> youtube;
	youtube.RegisterObserver(&observer);
	config.Feed(data, size);
	youtube.Feed(data, size);

	OvrinConfigFile::Entries entries;
	OvrinConfigFile::Parse(std::string(reinterpret_cast<const char*>(data), size), entries);
	std::vector<uint8_t> decoded;
	SSEncDec::Decode(reinterpret_cast<const char*>(data), size, decoded);
	OvrinSereverConfig::ResetForTest();
	return 0;
}

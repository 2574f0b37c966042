#include "SignatureProxy.h"

#include <strings.h>

#include <map>
#include <mutex>
#include <string>

#include <DesktopProxies.h>
#include <Handler.h>

namespace {

// MIME types compare without regard to case: keys are lower case.
std::string
Key(const char* signature)
{
	std::string key(signature);
	for (char& c : key) {
		if (c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	}
	return key;
}

std::mutex sProxiesLock;

std::map<std::string, BMessenger>&
Proxies()
{
	// Built on the first call, so a registration made during static initialization finds a usable
	// map.
	static std::map<std::string, BMessenger> sProxies;
	return sProxies;
}

} // namespace

status_t
vn_register_signature_proxy(const char* signature, BHandler* handler)
{
	if (signature == nullptr || signature[0] == '\0')
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(sProxiesLock);
	if (handler == nullptr) {
		Proxies().erase(Key(signature));
		return B_OK;
	}
	status_t status = B_OK;
	// The messenger is checked before the map is touched, so a refused handler leaves an earlier
	// registration in place.
	BMessenger messenger(handler, nullptr, &status);
	if (status != B_OK)
		return B_BAD_VALUE;
	Proxies()[Key(signature)] = messenger;
	return B_OK;
}

status_t
vn_find_signature_proxy(const char* signature, BMessenger* messenger)
{
	if (signature == nullptr || signature[0] == '\0' || messenger == nullptr)
		return B_BAD_VALUE;
	{
		std::lock_guard<std::mutex> guard(sProxiesLock);
		auto found = Proxies().find(Key(signature));
		if (found != Proxies().end()) {
			if (found->second.IsValid()) {
				*messenger = found->second;
				return B_OK;
			}
			// Its handler has gone.
			Proxies().erase(found);
		}
	}
	return vn_desktop_proxy(signature, messenger);
}

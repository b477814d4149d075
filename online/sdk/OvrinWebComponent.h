// Base of every web-service component: request text to HTTP request, per-frame update, time-out, answer parsing.
#ifndef OVRIN_WEB_COMPONENT_H
#define OVRIN_WEB_COMPONENT_H

#include "OvrinComponent.h"
#include "OvrinResponseParser.h"

#include <cstdint>
#include <string>

struct OvrinEdition;
class OvrinHttp;

//! One request at a time. Request texts are '|'-separated ("f|<id>|i|<ggi>|u|<uid>|..."); answers are
//! "f|<id>|r|s|<payload>" or "f|<id>|r|e|<code>" ("g" adds 500 to the id). Every request ends in exactly one
//! observer callback, from Update, unless it is cancelled.
class OvrinWebComponent : public OvrinComponent
{
public:
	//! A request without an outcome this long after it was sent (or after its last piece went out) times out.
	static const uint32_t kTimeoutMs = 18000;
	//! Buffer size of the answer readers' tokens.
	static const size_t kTokenBytes = 256;

	explicit OvrinWebComponent(OvrinEdition& edition);
	~OvrinWebComponent() override;
	OvrinWebComponent(const OvrinWebComponent&) = delete;
	OvrinWebComponent& operator=(const OvrinWebComponent&) = delete;

	void Update() override;
	virtual void SendByGet(const char* request);
	virtual void SendByPost(const char* request);
	//! Abandons the pending request without any callback.
	virtual void Cancel();
	virtual void OnUpdateParse();
	virtual void OnUpdateSuccess(int id);
	virtual void OnUpdateFailure(int id);
	//! Fills the URL (then host and path), the protocol version and the game id. The game's components take
	//! them from the server configuration.
	virtual void LoadConfig();

	bool IsBusy() const { return m_enable; }
	const std::string& GetURL() const { return m_url; }
	const std::string& GetHost() const { return m_host; }
	const std::string& GetPath() const { return m_path; }
	const std::string& GetVersion() const { return m_version; }

	//! id for 'f', id + 500 for 'g', -1 otherwise.
	static int GetFunctionID(char kind, int id);

protected:
	//! LoadConfig, then the transport over the configured host. Each concrete component's constructor calls it.
	void CreateTransport();
	//! Keeps the URL and splits it: the host is the text between the second and third '/', the path the rest.
	void SetURL(const std::string& url);
	void SetVersion(const std::string& version) { m_version = version; }

	//! Marks the component busy with this request (a request still pending ends with no callback).
	void BeginRequest(int functionId);
	//! "b=" and the request encoded for this SDK copy.
	std::string EncodeQuery(const std::string& request) const;
	//! Field 1 of a request text as a number of up to 7 digits, else -1.
	static int RequestFunctionId(const std::string& request);
	//! Reports OVRIN_FAILURE_BAD_ARGUMENTS at once; nothing is sent.
	void RefuseRequest(int functionId);

	// Answer reading for the subclasses; each reads (consumes) one token.
	void StartResponseParser(const char* text, size_t length);
	//! The next token in out (outSize bytes); empty, and the answer marked overflowed, when it does not fit.
	char* GetNextResponseToken(char* out, size_t outSize);
	//! The next token as a decimal number, 0 when it is not one.
	int GetNextResponseIntToken();
	bool IsNextResponseIntToken(int value);
	bool IsNextResponseStringToken(const char* text);

	void NotifyNetworkError();
	void NotifySuccess(int id, const char* payload, size_t length);
	void NotifyFailure(int id, int code);

	OvrinEdition& m_edition;
	OvrinHttp* m_http = nullptr;
	OvrinResponseParser m_parser;
	std::string m_host;
	std::string m_path;
	std::string m_version;
	std::string m_url;
	bool m_enable = false;
	uint32_t m_startTime = 0;
	int m_functionId = -1;

private:
	bool hasTimedOut() const;
};

#endif

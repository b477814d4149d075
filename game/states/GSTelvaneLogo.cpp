// GSTelvaneLogo: the logo sprite's life; the state draws nothing.
#include "states/GSTelvaneLogo.h"

#include "core/Application.h"
#include "data/ASprite.h"
#include "io/FileSystemBase.h"
#include "io/IFileStream.h"

// Keeps one sprite, read from a resource stream, alive between the state's enter and leave.
bool GSTelvaneLogo::drawOnce = false;

GSTelvaneLogo::~GSTelvaneLogo()
{
	// Frees a sprite still held when no leave came first; after one the pointer is null and
	// deleting it does nothing.
	dtor(nullptr);
}

void GSTelvaneLogo::ctor(const StateMachine*)
{
	FileSystemBase* files = Application::GetInstance().m_fileSystem;
	if (!m_splash && files)
		if (IFileStream* stream = files->openResource(SPRITE))
		{
			m_splash = new ASprite(stream);
			files->closeFile(stream);
			m_splash->MakeImage(0, 0);
		}
	drawOnce = false;
}

void GSTelvaneLogo::dtor(const StateMachine*)
{
	delete m_splash;
	m_splash = nullptr;
}

// GSLoading: the loading picture, then the run.
#include "states/GSLoading.h"

#include "core/Application.h"
#include "data/ASprite.h"
#include "data/AnimObject.h"
#include "data/PyDataConstants.h"
#include "states/GS3DStuff.h"
#include "states/StateMachine.h"

#include "DazizidoDevice.h"
#include "ITimer.h"

namespace
{
zaz::u32 realNow()
{
	zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
	return device ? device->getTimer()->getRealTime() : 0;
}
} // namespace

GSLoading::~GSLoading()
{
	dtor(nullptr);
}

void GSLoading::ctor(const StateMachine*)
{
	Application& app = Application::GetInstance();
	m_background = app.m_fileSystem
	                   ? new ASprite(SPRITE, *app.m_fileSystem, app.m_zazDevice ? app.m_zazDevice->getVideoDriver() : nullptr)
	                   : new ASprite();
	m_background->MakeImage(0, 0);
	m_background->m_setViewport = false;
	// The animation's time step comes from the constant tables, which the application always has.
	if (app.m_pydataConstants)
	{
		m_anim = new AnimObject(*app.m_pydataConstants);
		m_anim->m_sprite = m_background;
		m_anim->SetPosition(0, 0, 0);
		m_anim->SetAnim(0);
	}
	m_startTime = realNow();
}

void GSLoading::dtor(const StateMachine*)
{
	delete m_anim;
	m_anim = nullptr;
	delete m_background;
	m_background = nullptr;
}

// The switch deletes this state once this update has returned: nothing of it is used after.
void GSLoading::update(StateMachine* sm)
{
	if (realNow() - m_startTime > DURATION_MS)
		sm->_switchState(new GS3DStuff());
}

void GSLoading::Draw2D(const StateMachine*)
{
	if (!m_background)
		return;
	m_background->PaintFrame(0, 0, 0, 0);
	if (m_anim)
		m_anim->Draw();
}

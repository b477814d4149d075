// zaz::scene::SCameraKeyMap: which key drives which move of a first-person camera.
#ifndef ZAZ_S_CAMERA_KEY_MAP_H
#define ZAZ_S_CAMERA_KEY_MAP_H

#include "Keycodes.h"

namespace zaz
{
namespace scene
{
//! The moves a first-person camera makes while their key is held.
enum EKEY_ACTION
{
	EKA_MOVE_FORWARD = 0,
	EKA_MOVE_BACKWARD,
	EKA_STRAFE_LEFT,
	EKA_STRAFE_RIGHT,
	EKA_JUMP_UP,
	EKA_COUNT,
	EKA_FORCE_32BIT = 0x7fffffff
};

//! One row of a first-person camera's key map. (The device's own key table is zaz::SKeyMap.)
struct SCameraKeyMap
{
	EKEY_ACTION Action;
	EKEY_CODE KeyCode;
};
} // namespace scene
} // namespace zaz

#endif

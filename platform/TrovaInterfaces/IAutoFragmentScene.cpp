/*
 * Supplies the defaulted constructor and destructor for derived scenes.
 */
#include "IAutoFragmentScene.h"

IAutoFragmentScene::IAutoFragmentScene() = default;

IAutoFragmentScene::~IAutoFragmentScene() = default;

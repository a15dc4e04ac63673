#include "CustomerSimulator.h"

CustomerSimulator::CustomerSimulator() = default;

CustomerSimulator::~CustomerSimulator() = default;

/*
 * Supplies the constructor and virtual destructor that concrete queues need despite the abstract
 * interface.
 */
#include "IPedestrianQueue.h"

IPedestrianQueue::IPedestrianQueue() = default;

IPedestrianQueue::~IPedestrianQueue() = default;

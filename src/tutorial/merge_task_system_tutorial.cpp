/*
 * Offers the one wired task at start, with no loading.
 */
#include "tutorial/merge_task_system_tutorial.h"

void MergeTaskSystemTutorial::StartSetup() { AddTask(tutorialTask, true); }

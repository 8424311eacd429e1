/*
 * Defines the logging categories, once for the whole program; each string is the name that logging
 * rules match.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcFiles, "tarnix.files")
Q_LOGGING_CATEGORY(lcDesktop, "tarnix.desktop")
Q_LOGGING_CATEGORY(lcSettings, "tarnix.settings")
Q_LOGGING_CATEGORY(lcWorkspaces, "tarnix.workspaces")
Q_LOGGING_CATEGORY(lcModel, "tarnix.model")
Q_LOGGING_CATEGORY(lcOperations, "tarnix.operations")
Q_LOGGING_CATEGORY(lcApp, "tarnix.app")
Q_LOGGING_CATEGORY(lcTools, "tarnix.tools")

/*
 * Gives the including payroll/Window.cpp an empty class to find.
 */
#pragma once
class Report {};

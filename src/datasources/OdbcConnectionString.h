#pragma once

#include <string>
#include <vector>

// ODBC connection strings: attributes KEY=VALUE separated by semicolons, where a value in braces
// may hold semicolons and a doubled closing brace stands for one. Keys compare without regard to
// case. The password attributes are PWD and PASSWORD; PWDFILE names a file holding the password.

// The connection string as people may see it (log, API, MQTT, window): the value of every password
// attribute written as ***.
std::string ShownConnectionString(const std::string& connection);

// `shown`, a connection string as ShownConnectionString writes it and someone may have edited since,
// with each password attribute that still reads *** given back its value in `original` (the same
// key); what was edited stays as edited.
std::string WithPasswordsOf(const std::string& shown, const std::string& original);

// The passwords `connection` holds, as written and as meant (without braces), for wiping them from
// the texts a driver answers.
std::vector<std::string> ConnectionPasswords(const std::string& connection);

// `text` with every occurrence of each of `passwords` written as ***.
std::string WithoutPasswords(std::string text, const std::vector<std::string>& passwords);

// `connection` with PWDFILE=path replaced by PWD={the file's content without its final line break};
// a password attribute given beside PWDFILE is dropped. Unchanged without PWDFILE. Fails with
// "Cannot read the password file: <reason>" when the file cannot be read.
std::string WithPasswordFromFile(const std::string& connection);

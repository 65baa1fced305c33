# The value cipher's settings for builds that have no stored data to read: tests, the desktop
# player, CI. A release build names the file with the values its stored data was written with:
#   cmake -DQUORVIK_CIPHER_FILE=/secure/place/cipher.cmake ...
# That file sets the same three variables; it is never committed.
set(QUORVIK_CIPHER_PLACEHOLDER ON)
set(QUORVIK_AES_PASSWORD "Pl4ceh0lder*Pass&word$For#Tests0nly*Not&The$Real#X")
set(QUORVIK_AES_SALT "Placeholder-Salt%For_Tests^Only(Not*The-Real%Salt_")
set(QUORVIK_AES_INITVECTOR "PlaceholderIV016")

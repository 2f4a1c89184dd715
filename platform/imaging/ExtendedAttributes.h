#pragma once

namespace imaging
{

// Gives the open file exactly the extended attributes of the open file `source`: a desktop's tags
// and comments, the access ACL (system.posix_acl_access) and, where the system lets this user
// set them, security labels. Attributes the open file has and the source lacks, such as an ACL
// inherited from its folder, are removed. 0 when done, else the errno value of what failed; a
// file system without extended attributes has none to carry.
int CopyExtendedAttributes(int source, int descriptor);

} // namespace imaging

/*
 * Prints the status and text BNodeInfo::GetTypeForPath gives for argv[1].
 */
#include <NodeInfo.h>
#include <cstdio>
int main(int argc,char**argv){char t[256]="";status_t s=BNodeInfo::GetTypeForPath(argv[1],t);printf("%d %s\n",(int)s,t);}

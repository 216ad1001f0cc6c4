LM=2
0 0
1 0
IMAGE=a.jpg
IMAGE=b.jpg
